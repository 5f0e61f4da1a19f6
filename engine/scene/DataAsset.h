#pragma once
// eng::DataAsset: a plain data object owned by the world and loaded by type name from the
// data-asset registry (or created at run time). Reached through eng::Ref like scene objects.
#include "engine/scene/Object.h"

namespace eng {

class DataAsset : public Object {
 public:
  ~DataAsset() override;

 protected:
  DataAsset() = default;
};

}  // namespace eng
