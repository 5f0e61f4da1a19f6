#pragma once
// Small operations on a single value.
#include <string>

#include "core/Extensions/ExtensionSupport.h"
#include "engine/scene/Ref.h"

namespace vexa::GenericExtension {

template <typename T, typename Action>
void After(T& obj, Action&& action) {
  action(obj);
}

// "null" when the engine object is absent (null or destroyed), else its name.
template <typename T>
requires std::is_base_of_v<eng::Object, T>
[[nodiscard]] std::string NameOrNull(const eng::Ref<T>& nullableObject) {
  return nullableObject ? nullableObject->name() : "null";
}

// "null" when the value is null, else "not null" (always "not null" for a type that cannot be null).
template <typename T>
[[nodiscard]] std::string PrintIsNull(const T& nullableObject) {
  return detail::IsNull(nullableObject) ? "null" : "not null";
}

}  // namespace vexa::GenericExtension
