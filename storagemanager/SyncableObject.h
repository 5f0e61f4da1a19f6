#pragma once
// An optional base of stored records: a time stamp and a version, and empty hooks for derived
// classes to fill. It is not an ISyncableObject, so the store does not stamp it; after every
// load or creation the store calls its OnUpgrade.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/meta/Describer.h"
#include "storagemanager/IOnCreateNew.h"
#include "storagemanager/IOnInvalidate.h"
#include "storagemanager/IOnMerge.h"
#include "storagemanager/IOnReBuild.h"
#include "storagemanager/IOnSave.h"

namespace vexa {

class SyncableObject : public IOnMerge,
                       public IOnInvalidate,
                       public IOnSave,
                       public IOnCreateNew,
                       public IOnReBuild {
 public:
  std::string TimeStamp = "0";
  int32_t Version = 0;

  // Returns a unchanged.
  template <class T>
  std::vector<T> Merge(std::vector<T> a, const std::vector<T>& /*b*/) {
    return a;
  }
  void OnReBuild() override {}
  void OnCreateNew() override {}
  void OnSave() override {}
  virtual void OnUpgrade() {}
  void OnInvalidate() override {}

  static void DescribeType(eng::meta::Describer<SyncableObject>& d) {
    d.Name("Vexa.SyncableObject").ENG_FIELD(TimeStamp).ENG_FIELD(Version);
  }
};

}  // namespace vexa
