/*
 * Supplies the shared default attribute and the type parameter list.
 */
#include "callbackmanager/CBClassAttribute.h"

namespace vexa {

const CBClassAttribute& CBClassAttribute::Default() {
  static const CBClassAttribute instance = [] {
    CBClassAttribute made;
    made.IsDefault = true;
    return made;
  }();
  return instance;
}

std::vector<std::string> CBClassAttribute::GetGenericTypeParams() const {
  // A list that is set but empty is returned empty; only an unset one falls back.
  if (GenericTypeParams) return *GenericTypeParams;
  return {"T", "W"};
}

}  // namespace vexa
