#pragma once
// eng::meta::TypeInfo: the run-time description of one type (see TypeOf.h for how to get
// one and Describer.h for how a type describes itself).
//
// Values travel as (void*, const TypeInfo&): the pointer addresses a live object of exactly
// that type. Every operation below that takes a `void*` expects such a pointer. TypeInfo
// objects live for the whole process and are compared by address. Reflection is used from
// the main thread; building descriptions is guarded, reading them needs no lock.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/meta/Attribute.h"
#include "engine/meta/Kind.h"
#include "engine/meta/Member.h"

namespace eng::meta {

class TypeInfo;

// A value and its exact type; type is nullptr for none (a null reference, an empty box).
struct ObjectRef {
  void* data = nullptr;
  const TypeInfo* type = nullptr;
  [[nodiscard]] explicit operator bool() const noexcept { return data != nullptr; }
};

// An open generic type such as "System.Collections.Generic.List`1". One object per full
// name (see Generic()), so definitions compare by address.
struct GenericDefinition {
  std::string fullName;  // "System.Collections.Generic.List`1"
  std::string name;      // "List`1"
  int arity = 0;
};
// The interned definition of that full name ("Namespace.Name`N").
[[nodiscard]] const GenericDefinition& Generic(std::string_view fullName);

// One named value of an enum.
struct EnumEntry {
  std::string name;
  int64_t value = 0;  // sign-extended for a signed underlying type, zero-extended otherwise
};

// An implicit conversion operator of a record from a scalar type.
struct Conversion {
  Kind from;
  const TypeInfo* fromType = nullptr;
  // Assigns the converted value of `in` (a live `fromType` value) to `out` (a live record).
  void (*apply)(const void* ctx, void* out, const void* in) = nullptr;
  std::shared_ptr<const void> ctx;
  void Apply(void* out, const void* in) const { apply(ctx.get(), out, in); }
};

namespace detail {
struct TypeBuilder;
struct ContainerOps;
}  // namespace detail

class TypeInfo {
 public:
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  [[nodiscard]] EngineValue engineValue() const noexcept { return engineValue_; }

  // --- Names, as the original runtime prints them -----------------------------------------
  // The registered full name: "System.Int32", "DuzeData", "Vexa.VexaEventParam+ParamTypeEnum"
  // ('+' for nesting), "System.Collections.Generic.List`1[[System.Int32]]",
  // "System.Collections.Generic.Dictionary`2[[System.String],[System.Int32]]", "System.Int32[]".
  // (The runtime would add assembly names inside [[...]]; they carry nothing here.)
  // A std::shared_ptr<T>, and a std::optional<T> of a reference type T, are named as T is.
  [[nodiscard]] const std::string& FullName() const;
  // The short name: "Int32", "ParamTypeEnum", "List`1", "Int32[]".
  [[nodiscard]] const std::string& Name() const;
  // "System", "Vexa"; empty for a type without a namespace.
  [[nodiscard]] const std::string& Namespace() const;
  // Readable names for messages: "List<Int32>", "Dictionary<String, List<Int32>>"; a nested
  // type as "Outer.Inner" (with its namespace), others by their short name.
  [[nodiscard]] const std::string& DisplayName() const;
  // "System.Collections.Generic.List<System.Int32>", "Vexa.Outer.Inner".
  [[nodiscard]] const std::string& DisplayFullName() const;

  // --- Kind tests ---------------------------------------------------------------------------
  // A value type of the original runtime (numbers, enums, engine values, DateTime, nullables,
  // records described as structs): none cannot be assigned to it except to a nullable.
  [[nodiscard]] bool IsValueType() const;
  [[nodiscard]] bool IsPrimitive() const noexcept { return IsPrimitiveKind(kind_); }
  // Every described type is public.
  [[nodiscard]] bool IsPublic() const noexcept { return true; }
  // No type can derive from it: value types, strings, arrays and final classes.
  [[nodiscard]] bool IsSealed() const noexcept {
    return sealed_ || valueType_ || kind_ == Kind::String || kind_ == Kind::Array;
  }
  // A reference type of the original runtime (not a value type).
  [[nodiscard]] bool IsClass() const { return !IsValueType(); }
  [[nodiscard]] bool IsEnum() const noexcept { return kind_ == Kind::Enum; }
  [[nodiscard]] bool IsRecord() const noexcept { return kind_ == Kind::Record; }
  [[nodiscard]] bool IsListOrArray() const noexcept { return kind_ == Kind::List || kind_ == Kind::Array; }
  // Whether none is a possible value (nullable, reference, object, or a C# reference type
  // held in an optional): the JSON reader's "reference type" test.
  [[nodiscard]] bool AcceptsNone() const noexcept {
    return kind_ == Kind::Nullable || kind_ == Kind::Reference || kind_ == Kind::Object;
  }
  [[nodiscard]] const std::type_info& CppType() const noexcept { return *cppType_; }
  [[nodiscard]] size_t Size() const noexcept { return size_; }
  [[nodiscard]] size_t Align() const noexcept { return align_; }
  [[nodiscard]] bool IsTriviallyCopyable() const noexcept { return trivial_; }

  // --- Generic types ------------------------------------------------------------------------
  [[nodiscard]] bool IsGeneric() const noexcept { return genericDef_ != nullptr; }
  // The open definition (List`1, Dictionary`2, HashSet`1, Nullable`1 or a generic record's),
  // or nullptr. Arrays are not generic.
  [[nodiscard]] const GenericDefinition* GenericDef() const noexcept { return genericDef_; }
  [[nodiscard]] std::span<const TypeInfo* const> GenericArguments() const;

  // --- Construction and copying ------------------------------------------------------------
  // Whether a parameterless constructor exists.
  [[nodiscard]] bool CanConstruct() const noexcept { return construct_ != nullptr; }
  // Constructs a default value at `at` (Size() bytes, Align() aligned); NotSupported when
  // there is no parameterless constructor.
  void Construct(void* at) const;
  void Destroy(void* at) const noexcept { destroy_(at); }
  [[nodiscard]] bool CanCopy() const noexcept { return copyAssign_ != nullptr; }
  // dst = src (both live objects of this type); NotSupported for a non-copyable type.
  void CopyAssign(void* dst, const void* src) const;
  void CopyConstruct(void* at, const void* src) const;
  void MoveConstruct(void* at, void* src) const noexcept { moveConstruct_(at, src); }

  // --- Records ------------------------------------------------------------------------------
  // The described base, or nullptr.
  [[nodiscard]] const TypeInfo* Base() const noexcept { return base_; }
  // True when this is t or derives from it.
  [[nodiscard]] bool IsSameOrSubclassOf(const TypeInfo& t) const noexcept;
  // Every visible member: the type's own in declaration order, then those of its base
  // (private members of bases left out; their statics and protected members included), and
  // so on up the chain. Walking it allocates nothing.
  [[nodiscard]] std::span<const Member> Members() const noexcept { return members_; }
  // The first visible member with that name, or nullptr.
  [[nodiscard]] const Member* FindMember(std::string_view name) const noexcept;
  // Class attributes: the type's own in the order given, then those of its bases.
  [[nodiscard]] std::span<const Attribute* const> Attributes() const noexcept { return attributes_; }
  template <class A>
  [[nodiscard]] const A* GetAttribute() const noexcept {
    return FindAttribute<A>(attributes_);
  }
  template <class A>
  [[nodiscard]] bool HasAttribute() const noexcept {
    return GetAttribute<A>() != nullptr;
  }
  // Only the class A itself (inherited attributes included), not classes derived from it.
  template <class A>
  [[nodiscard]] bool HasExactAttribute() const noexcept {
    return meta::HasExactAttribute<A>(attributes_);
  }
  // Implicit conversion operators the record declares, in declaration order.
  [[nodiscard]] std::span<const Conversion> Conversions() const noexcept { return conversions_; }
  // The implicit conversion from a value of that kind, or nullptr.
  [[nodiscard]] const Conversion* FindConversionFrom(Kind from) const noexcept;

  // --- Containers ---------------------------------------------------------------------------
  // Element type of a list, array or hash set; the inner type of a nullable or reference.
  [[nodiscard]] const TypeInfo* ElementType() const;
  // Key and value types of a dictionary.
  [[nodiscard]] const TypeInfo* KeyType() const;
  [[nodiscard]] const TypeInfo* ValueType() const;

  // Lists and arrays (a std::vector either way), hash sets and dictionaries:
  [[nodiscard]] int32_t Count(const void* container) const;
  void Clear(void* container) const;
  // List or array element i (0 <= i < Count; ArgumentOutOfRange otherwise). For a
  // std::vector<bool> the mutable form is not available (NotSupported): use SetElement.
  [[nodiscard]] void* ElementAt(void* list, int32_t i) const;
  [[nodiscard]] const void* ElementAt(const void* list, int32_t i) const;
  void SetElement(void* list, int32_t i, const void* value) const;
  // Appends a default element and returns it (nullptr for std::vector<bool>: use Add).
  void* AddDefault(void* list) const;
  // Appends a copy of `element` to a list or array; adds it to a hash set (false when the
  // set already had it).
  bool Add(void* container, const void* element) const;
  void Reserve(void* list, int32_t count) const;

  // Dictionaries and hash sets keep their entries in slots: iterate i in [0, SlotCount) and
  // skip freed slots (SlotKey gives nullptr) to enumerate in the runtime's order.
  [[nodiscard]] int32_t SlotCount(const void* container) const;
  // The key of a dictionary slot or the member of a set slot; nullptr for a freed slot.
  [[nodiscard]] const void* SlotKey(const void* container, int32_t slot) const;
  // The value of a used dictionary slot.
  [[nodiscard]] void* SlotValue(void* dictionary, int32_t slot) const;
  [[nodiscard]] const void* SlotValue(const void* dictionary, int32_t slot) const;
  // Adds a copy of key and value; DuplicateKey when the key is present.
  void DictionaryAdd(void* dictionary, const void* key, const void* value) const;
  // Adds the key with a default value and returns the value; DuplicateKey when present.
  void* DictionaryAddDefault(void* dictionary, const void* key) const;
  // Looks a key up; nullptr when absent.
  [[nodiscard]] void* DictionaryFind(void* dictionary, const void* key) const;

  // Nullable, Reference and Object (Box):
  [[nodiscard]] bool HasValue(const void* holder) const;
  // The held value (of ElementType(); for an Object, of its boxed type), nullptr for none.
  [[nodiscard]] void* ValueOf(void* holder) const;
  [[nodiscard]] const void* ValueOf(const void* holder) const { return ValueOf(const_cast<void*>(holder)); }
  // Makes the holder none.
  void Reset(void* holder) const;
  // Puts a default-constructed ElementType() value in the holder and returns it (a new
  // object for a reference; the previous one is released). Not for Object.
  void* Emplace(void* holder) const;
  // The value and its exact type: for a reference to a polymorphic record the most-derived
  // described type (found by the object's run-time type), for a box its boxed type; for
  // other kinds {value, this}.
  [[nodiscard]] ObjectRef Dynamic(void* value) const;

  // --- Enums --------------------------------------------------------------------------------
  // The underlying integer type.
  [[nodiscard]] const TypeInfo* UnderlyingType() const noexcept { return underlying_; }
  // The named values sorted as the runtime lists them (by value as an unsigned number;
  // names of equal values in declaration order).
  [[nodiscard]] std::span<const EnumEntry> EnumEntries() const noexcept { return enumEntries_; }
  // The value of an enum object (extended as EnumEntry::value is).
  [[nodiscard]] int64_t GetEnumValue(const void* e) const;
  // Stores v, cut to the underlying type's width.
  void SetEnumValue(void* e, int64_t v) const;
  // The first entry with that value / that name (ordinal), or nullptr.
  [[nodiscard]] const EnumEntry* FindEnumValue(int64_t v) const noexcept;
  [[nodiscard]] const EnumEntry* FindEnumName(std::string_view name) const noexcept;
  // The runtime's text of an enum value: its name, or the number when no name has it.
  [[nodiscard]] std::string EnumToString(int64_t v) const;

 private:
  friend struct detail::TypeBuilder;
  template <class T>
  friend class Describer;
  TypeInfo() = default;
  void EnsureNames() const;
  [[noreturn]] void Unsupported(const char* what) const;
  const TypeInfo* Resolve(std::atomic<const TypeInfo*>& slot, const TypeInfo& (*fn)()) const;

  enum class NameMode : uint8_t { Fixed, Generic, ArrayOf, SameAsElement, NullableOf };

  Kind kind_ = Kind::Record;
  EngineValue engineValue_ = EngineValue::None;
  bool valueType_ = false;
  NameMode nameMode_ = NameMode::Fixed;
  const std::type_info* cppType_ = nullptr;
  size_t size_ = 0;
  size_t align_ = 1;
  bool trivial_ = false;  // trivially copyable (a Box keeps small ones inline)
  bool sealed_ = false;   // a final class

  struct Names {
    std::string fullName, name, ns, displayName, displayFullName;
  };
  mutable std::atomic<bool> namesReady_{false};
  mutable Names names_;
  std::string givenFullName_;  // NameMode::Fixed and generic records: what the describer gave

  void (*construct_)(void*) = nullptr;
  void (*destroy_)(void*) noexcept = nullptr;
  void (*copyAssign_)(void*, const void*) = nullptr;
  void (*copyConstruct_)(void*, const void*) = nullptr;
  void (*moveConstruct_)(void*, void*) noexcept = nullptr;

  const GenericDefinition* genericDef_ = nullptr;
  std::vector<const TypeInfo& (*)()> genericArgFns_;
  mutable std::vector<const TypeInfo*> genericArgs_;
  mutable std::atomic<bool> genericArgsReady_{false};

  const TypeInfo& (*baseFn_)() = nullptr;
  const TypeInfo* base_ = nullptr;
  std::ptrdiff_t baseOffset_ = 0;
  std::vector<Member> ownMembers_;
  std::vector<Member> members_;
  std::vector<std::unique_ptr<Attribute>> ownedAttributes_;
  std::vector<const Attribute*> ownAttributes_;
  std::vector<const Attribute*> attributes_;
  std::vector<Conversion> conversions_;
  std::vector<const TypeInfo& (*)()> conversionFns_;

  const detail::ContainerOps* ops_ = nullptr;
  const TypeInfo& (*elementFn_)() = nullptr;
  const TypeInfo& (*keyFn_)() = nullptr;
  const TypeInfo& (*valueFn_)() = nullptr;
  mutable std::atomic<const TypeInfo*> element_{nullptr};
  mutable std::atomic<const TypeInfo*> key_{nullptr};
  mutable std::atomic<const TypeInfo*> value_{nullptr};

  const TypeInfo* underlying_ = nullptr;
  std::vector<EnumEntry> enumEntries_;
};

// Looks a type up by its registered full name ("System.Int32", "DuzeData"). Only types that
// were already built (TypeOf<T>() ran once) are found; register the types a lookup needs in
// the folder's registration list.
[[nodiscard]] const TypeInfo* FindType(std::string_view fullName);
// The described type whose C++ type is exactly `type`, or nullptr (not built yet).
[[nodiscard]] const TypeInfo* FindType(const std::type_info& type);

}  // namespace eng::meta
