/*
 * Plain data carriers: constructors store their arguments and no other logic runs here. The static
 * constants ValidOn, AllowMultiple and Inherited belong to the marker type and can be read without
 * an instance, while the other fields hold the values given at one use. A type that leaves out one
 * of these constants takes whatever its base declares. String arguments are moved in and component
 * types are kept as std::type_index.
 */
#pragma once
// The makers' markers for code generators and code stripping. Nothing in the system carries one
// but RuntimeInitializeMethodAttribute; ValidOn states where each may stand, and the describer
// checks class and field placement at compile time.
#include <cstdint>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "core/RuntimeInitializeMethodAttribute.h"
#include "core/StrippableAttribute.h"
#include "engine/meta/Attribute.h"

namespace vexa {

using eng::meta::AttributeTargets;

struct InitializeMethodAttribute : StrippableAttribute {
  bool EditorOnly = false;
  int32_t Order = 0;
};

// A marker left at its defaults lands in group 1; NONE has to be set explicitly.
struct PreprocessAttribute : StrippableAttribute {
  static constexpr AttributeTargets ValidOn = AttributeTargets::Method;
  static constexpr int32_t NONE = 0;
  static constexpr int32_t DEFAULT_GROUP = 1;
  int32_t Order = 0;
  int32_t Group = DEFAULT_GROUP;
};

// One per method.
struct CodeGeneratorAttribute : StrippableAttribute {
  static constexpr AttributeTargets ValidOn = AttributeTargets::Method;
  static constexpr bool AllowMultiple = false;
};

struct ButtonAttribute : StrippableAttribute {
  static constexpr AttributeTargets ValidOn = AttributeTargets::Method;
};

// There is no default constructor, so the marker cannot be made without its text.
struct DefineAttribute : StrippableAttribute {
  static constexpr AttributeTargets ValidOn = AttributeTargets::Types;
  std::string Define;
  explicit DefineAttribute(std::string define) : Define(std::move(define)) {}
};

namespace Compiler {
// Holds no data: its presence on a class is all it says.
struct EditorOnly : StrippableAttribute {
  static constexpr AttributeTargets ValidOn = AttributeTargets::Class;
};
}  // namespace Compiler

// Several per class.
struct CachedAnimHashAttribute : StrippableAttribute {
  static constexpr AttributeTargets ValidOn = AttributeTargets::Class;
  static constexpr bool AllowMultiple = true;
  std::string AnimName;
  std::string FieldName;
  // This form leaves FieldName empty, which readers of the marker must expect.
  explicit CachedAnimHashAttribute(std::string animName) : AnimName(std::move(animName)) {}
  CachedAnimHashAttribute(std::string animName, std::string fieldName)
      : AnimName(std::move(animName)), FieldName(std::move(fieldName)) {}
};

struct CachedLayerAttribute : StrippableAttribute {
  static constexpr AttributeTargets ValidOn = AttributeTargets::Class;
  static constexpr bool AllowMultiple = true;
  std::string LayerName;
  std::string FieldName;
  explicit CachedLayerAttribute(std::string layerName) : LayerName(std::move(layerName)) {}
  CachedLayerAttribute(std::string layerName, std::string fieldName)
      : LayerName(std::move(layerName)), FieldName(std::move(fieldName)) {}
};

struct CachedEnginePropertyAttribute : StrippableAttribute {
  static constexpr AttributeTargets ValidOn = AttributeTargets::Class;
  // std::type_info cannot be copied; the type_index wrapper can, and also compares and hashes, so
  // the marker stays copyable.
  std::type_index ComponentType;
  explicit CachedEnginePropertyAttribute(const std::type_info& componentType)
      : ComponentType(componentType) {}
};

struct ConstSettingsEditorAttribute : StrippableAttribute {
  static constexpr AttributeTargets ValidOn = AttributeTargets::Class;
  static constexpr bool AllowMultiple = true;
  // With AllowMultiple set, one class can carry a marker for each of several data types.
  std::type_index DataType;
  explicit ConstSettingsEditorAttribute(const std::type_info& t) : DataType(t) {}
};

// No constructor sets these fields: FileName is empty and both flags are false until assigned.
struct ConstSettingsTemplateAttribute : eng::meta::Attribute {
  static constexpr AttributeTargets ValidOn = AttributeTargets::Class;
  static constexpr bool AllowMultiple = false;
  std::string FileName;
  bool AllowDebugMode = false;
  bool IsProxySettings = false;
};

struct CSSerializeAttribute : eng::meta::Attribute {
  static constexpr AttributeTargets ValidOn = AttributeTargets::Members;
};

// Nothing in the types stops a member from carrying this and CSSerializeAttribute together;
// precedence is up to the code that reads them.
struct CSIgnoreAttribute : eng::meta::Attribute {
  static constexpr AttributeTargets ValidOn = AttributeTargets::Members;
};

struct ShowFieldAttribute : eng::meta::Attribute {
  static constexpr AttributeTargets ValidOn = AttributeTargets::Members;
  static constexpr bool AllowMultiple = false;
};

struct DataAssetAttribute : eng::meta::Attribute {
  static constexpr AttributeTargets ValidOn = AttributeTargets::Class;
  std::string Name;
  bool BuildTargetDependent = false;
};

struct SortingLayerAttribute : eng::meta::InspectorPropertyAttribute {
  static constexpr AttributeTargets ValidOn = AttributeTargets::Field;
};

// Switches a compiler check off for what carries it; not inherited, several allowed.
struct NativeCompilerOptionAttribute : eng::meta::Attribute {
  // Numbering starts at 1, so a zeroed value matches no option.
  enum class Option : int32_t { NullChecks = 1, ArrayBoundsChecks = 2, DivideByZeroChecks = 3 };
  // A scoped enum has no | operator of its own, hence the casts to uint32_t and back; this relies
  // on each target having its own bits.
  static constexpr AttributeTargets ValidOn = static_cast<AttributeTargets>(
      static_cast<uint32_t>(AttributeTargets::Class) | static_cast<uint32_t>(AttributeTargets::Method) |
      static_cast<uint32_t>(AttributeTargets::Property));
  static constexpr bool AllowMultiple = true;
  static constexpr bool Inherited = false;
  Option Kind = Option::NullChecks;
  bool Value = false;
  NativeCompilerOptionAttribute(Option option, bool value) : Kind(option), Value(value) {}
};

}  // namespace vexa
