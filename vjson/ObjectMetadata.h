#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/meta/TypeInfo.h"
#include "vjson/PropertyMetadata.h"

namespace vexa {

namespace detail {
// Lets the mapper look a member name up without copying it.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
}  // namespace detail

// How the JSON mapper reads an object into one type.
class ObjectMetadata {
 public:
  using PropertyMap = std::unordered_map<std::string, PropertyMetadata, detail::NameHash, std::equal_to<>>;
  using RenameMap = std::unordered_map<std::string, std::string, detail::NameHash, std::equal_to<>>;
  using NameSet = std::unordered_set<std::string, detail::NameHash, std::equal_to<>>;

  // The value type of the type's entries (a dictionary's value type). When nothing was
  // recorded, logs "WRF" and gives the JsonData type.
  [[nodiscard]] const eng::meta::TypeInfo& ElementType() const;
  void SetElementType(const eng::meta::TypeInfo* type) noexcept { element_type = type; }

  [[nodiscard]] bool IsDictionary() const noexcept { return is_dictionary; }
  void SetIsDictionary(bool value) noexcept { is_dictionary = value; }
  bool AlwaysSerializeStatics = false;
  // The key type of a dictionary.
  [[nodiscard]] const eng::meta::TypeInfo* ParameterType() const noexcept { return parameter_type; }
  void SetParameterType(const eng::meta::TypeInfo* type) noexcept { parameter_type = type; }
  [[nodiscard]] PropertyMap& Properties() noexcept { return properties; }
  [[nodiscard]] const PropertyMap& Properties() const noexcept { return properties; }
  // Old JSON member name -> the member to read it into.
  [[nodiscard]] RenameMap& Renames() noexcept { return renames; }
  [[nodiscard]] const RenameMap& Renames() const noexcept { return renames; }
  // JSON member names to skip.
  [[nodiscard]] NameSet& Deletes() noexcept { return deletes; }
  [[nodiscard]] const NameSet& Deletes() const noexcept { return deletes; }

 private:
  const eng::meta::TypeInfo* element_type = nullptr;
  bool is_dictionary = false;
  const eng::meta::TypeInfo* parameter_type = nullptr;
  PropertyMap properties;
  RenameMap renames;
  NameSet deletes;
};

}  // namespace vexa
