#pragma once
// eng::meta::TypeOf<T>(): the TypeInfo of a C++ type, built on first use and kept for the
// process. The first call describes the type (and registers it for FindType); later calls
// cost one load.
//
//   const auto& t = eng::meta::TypeOf<DuzeData>();
//   for (const eng::meta::Member& m : t.Members()) ...
//
// Built-in descriptions: bool, char16_t, the fixed-width integers, float, double,
// std::string, std::vector<T> (a list; an array with ArrayTypeOf or a member's AsArray
// flag), eng::Dictionary, eng::HashSet, std::optional<T> (nullable), std::shared_ptr<T> (a
// nullable reference to a T or a described derived record), eng::Box (object). Records
// describe themselves (Describer.h), enums with ENG_ENUM below; the engine value types,
// eng::DateTime, TimeSpan, Guid and their enums are pre-described (EngineTypes.h).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/containers/Dictionary.h"
#include "engine/containers/HashSet.h"
#include "engine/core/Exceptions.h"
#include "engine/meta/Box.h"
#include "engine/meta/Describer.h"
#include "engine/meta/EngineTypes.h"
#include "engine/meta/TypeInfo.h"

// Describes an enum once, at namespace scope (the enum's namespace, also for an enum nested
// in a class), listing its enumerators in declaration order:
//   ENG_ENUM(game::HotColdZoneController::ZoneType, "HotColdZoneController+ZoneType", Hot, Cold)
// It also gives eng::Dictionary the enum's names for its duplicate-key messages.
#define ENG_ENUM(EnumType, fullName, ...)                                          \
  [[maybe_unused]] inline void DescribeType(::eng::meta::Describer<EnumType>& d) { \
    using enum EnumType;                                                           \
    d.Name(fullName).Enumerators(#__VA_ARGS__, {__VA_ARGS__});                     \
  }                                                                                \
  [[maybe_unused]] inline std::string EngKeyText(EnumType value) { return ::eng::meta::EnumToString(value); }

namespace eng::meta {

// The most-derived described type of a polymorphic object (found by its run-time type),
// else TypeOf<T>(). The byte serializer's handler look-up and writers of base references
// use it; the derived record must have been built (TypeOf<Derived>() ran once).
template <class T>
[[nodiscard]] ObjectRef DynamicOf(T& object);

// The runtime's text of an enum value (its name, or its number when no name has it).
template <class E>
requires std::is_enum_v<E>
[[nodiscard]] std::string EnumToString(E value) {
  return TypeOf<E>().EnumToString(static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(value)));
}

namespace detail {

// Operations of one container type; unused entries stay null.
struct ContainerOps {
  int32_t (*count)(const void*) = nullptr;
  void (*clear)(void*) = nullptr;
  void* (*elementAt)(void*, int32_t) = nullptr;
  const void* (*elementAtConst)(const void*, int32_t) = nullptr;
  void (*setElement)(void*, int32_t, const void*) = nullptr;
  void* (*addDefault)(void*) = nullptr;
  bool (*add)(void*, const void*) = nullptr;
  void (*reserve)(void*, int32_t) = nullptr;
  int32_t (*slotCount)(const void*) = nullptr;
  const void* (*slotKey)(const void*, int32_t) = nullptr;
  void* (*slotValue)(void*, int32_t) = nullptr;
  void (*dictAdd)(void*, const void*, const void*) = nullptr;
  void* (*dictAddDefault)(void*, const void*) = nullptr;
  void* (*dictFind)(void*, const void*) = nullptr;
  bool (*hasValue)(const void*) = nullptr;
  void* (*valueOf)(void*) = nullptr;
  void (*reset)(void*) = nullptr;
  void* (*emplace)(void*) = nullptr;
  ObjectRef (*dynamic)(void*) = nullptr;
};

// `info` is published once the description is complete; `building` lets a type that refers
// back to itself (through a container or a reference) find its own description while it is
// being built, on the building thread (which holds the registry lock).
template <class T>
struct Slot {
  static inline std::atomic<TypeInfo*> info{nullptr};
  static inline TypeInfo* building = nullptr;
};
template <class V>
struct ArrayTag {};

std::recursive_mutex& RegistryMutex();

// Fills TypeInfo objects; the non-template parts live in TypeOf.cpp.
struct TypeBuilder {
  // A new, empty TypeInfo owned by the registry; `primary` ones are found by C++ type.
  static TypeInfo& New(const std::type_info& type, bool primary);
  // After describing: resolves member types and the base, lists the members, sorts enum
  // values, registers the name. Throws DuplicateKey for a repeated member name.
  static void Finish(TypeInfo& t);
  static void Forget(TypeInfo& t) noexcept;

  template <class C>
  static void Lifecycle(TypeInfo& t) {
    t.cppType_ = &typeid(C);
    t.size_ = sizeof(C);
    t.align_ = alignof(C);
    t.trivial_ = std::is_trivially_copyable_v<C>;
    if constexpr (std::is_class_v<C>) t.sealed_ = std::is_final_v<C>;
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
      t.construct_ = [](void* at) { ::new (at) C(); };
    t.destroy_ = [](void* at) noexcept { static_cast<C*>(at)->~C(); };
    if constexpr (std::is_copy_assignable_v<C>)
      t.copyAssign_ = [](void* dst, const void* src) { *static_cast<C*>(dst) = *static_cast<const C*>(src); };
    if constexpr (std::is_copy_constructible_v<C>)
      t.copyConstruct_ = [](void* at, const void* src) { ::new (at) C(*static_cast<const C*>(src)); };
    if constexpr (std::is_nothrow_move_constructible_v<C>)
      t.moveConstruct_ = [](void* at, void* src) noexcept { ::new (at) C(std::move(*static_cast<C*>(src))); };
  }
  static void Fixed(TypeInfo& t, Kind kind, const char* fullName, bool valueType) {
    t.kind_ = kind;
    t.givenFullName_ = fullName;
    t.valueType_ = valueType;
  }
  static void Generic(TypeInfo& t, Kind kind, const char* definition,
                      std::vector<const TypeInfo& (*)()> args) {
    t.kind_ = kind;
    t.nameMode_ = TypeInfo::NameMode::Generic;
    t.genericDef_ = &meta::Generic(definition);
    t.genericArgFns_ = std::move(args);
  }
  static void SameNameAs(TypeInfo& t, Kind kind) {
    t.kind_ = kind;
    t.nameMode_ = TypeInfo::NameMode::SameAsElement;
  }
  static void ArrayOf(TypeInfo& t) {
    t.kind_ = Kind::Array;
    t.nameMode_ = TypeInfo::NameMode::ArrayOf;
  }
  static void Nullable(TypeInfo& t) {
    t.kind_ = Kind::Nullable;
    t.nameMode_ = TypeInfo::NameMode::NullableOf;
  }
  static void Elements(TypeInfo& t, const ContainerOps* ops, const TypeInfo& (*element)(),
                       const TypeInfo& (*key)() = nullptr, const TypeInfo& (*value)() = nullptr) {
    t.ops_ = ops;
    t.elementFn_ = element;
    t.keyFn_ = key;
    t.valueFn_ = value;
  }
  static void Underlying(TypeInfo& t, const TypeInfo& u) {
    t.kind_ = Kind::Enum;
    t.valueType_ = true;
    t.underlying_ = &u;
  }
  static bool Named(const TypeInfo& t) { return !t.givenFullName_.empty() || t.genericDef_ != nullptr; }
};

// ---- Operations of the built-in containers --------------------------------------------

// std::vector<bool> has no addressable elements: reads point at one of these.
inline constexpr bool kBools[2] = {false, true};

template <class V>
struct VectorOps {
  using E = typename V::value_type;
  static V& Of(void* p) { return *static_cast<V*>(p); }
  static const V& Of(const void* p) { return *static_cast<const V*>(p); }
  static void Check(const V& v, int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= v.size()) throw ArgumentOutOfRange("index");
  }
  static constexpr ContainerOps Make() {
    ContainerOps o;
    o.count = [](const void* p) { return static_cast<int32_t>(Of(p).size()); };
    o.clear = [](void* p) { Of(p).clear(); };
    o.reserve = [](void* p, int32_t n) { Of(p).reserve(static_cast<size_t>(n < 0 ? 0 : n)); };
    if constexpr (std::is_same_v<E, bool>) {
      o.elementAtConst = [](const void* p, int32_t i) -> const void* {
        Check(Of(p), i);
        return &kBools[Of(p)[static_cast<size_t>(i)] ? 1 : 0];
      };
      o.setElement = [](void* p, int32_t i, const void* in) {
        Check(Of(p), i);
        Of(p)[static_cast<size_t>(i)] = *static_cast<const bool*>(in);
      };
      o.add = [](void* p, const void* in) {
        Of(p).push_back(*static_cast<const bool*>(in));
        return true;
      };
    } else {
      o.elementAt = [](void* p, int32_t i) -> void* {
        Check(Of(p), i);
        return &Of(p)[static_cast<size_t>(i)];
      };
      o.elementAtConst = [](const void* p, int32_t i) -> const void* {
        Check(Of(p), i);
        return &Of(p)[static_cast<size_t>(i)];
      };
      if constexpr (std::is_copy_assignable_v<E>) {
        o.setElement = [](void* p, int32_t i, const void* in) {
          Check(Of(p), i);
          Of(p)[static_cast<size_t>(i)] = *static_cast<const E*>(in);
        };
      }
      if constexpr (std::is_default_constructible_v<E>)
        o.addDefault = [](void* p) -> void* { return &Of(p).emplace_back(); };
      if constexpr (std::is_copy_constructible_v<E>) {
        o.add = [](void* p, const void* in) {
          Of(p).push_back(*static_cast<const E*>(in));
          return true;
        };
      }
    }
    return o;
  }
  static inline const ContainerOps ops = Make();
};

template <class D>
struct DictionaryOps {
  using K = typename D::key_type;
  using V = typename D::mapped_type;
  static D& Of(void* p) { return *static_cast<D*>(p); }
  static const D& Of(const void* p) { return *static_cast<const D*>(p); }
  static constexpr ContainerOps Make() {
    ContainerOps o;
    o.count = [](const void* p) { return Of(p).Count(); };
    o.clear = [](void* p) { Of(p).Clear(); };
    o.slotCount = [](const void* p) { return Of(p).SlotCount(); };
    o.slotKey = [](const void* p, int32_t i) -> const void* {
      auto* kv = Of(p).SlotAt(i);
      return kv != nullptr ? &kv->first : nullptr;
    };
    o.slotValue = [](void* p, int32_t i) -> void* {
      auto* kv = Of(p).SlotAt(i);
      return kv != nullptr ? &kv->second : nullptr;
    };
    if constexpr (std::is_copy_constructible_v<V>) {
      o.dictAdd = [](void* p, const void* k, const void* v) {
        Of(p).Add(*static_cast<const K*>(k), *static_cast<const V*>(v));
      };
    }
    if constexpr (std::is_default_constructible_v<V>) {
      o.dictAddDefault = [](void* p, const void* k) -> void* {
        const K& key = *static_cast<const K*>(k);
        if (Of(p).ContainsKey(key)) throw DuplicateKey(eng::detail::AnyKeyText<K>(key));
        return &Of(p).GetOrAdd(key);
      };
    }
    o.dictFind = [](void* p, const void* k) -> void* { return Of(p).Find(*static_cast<const K*>(k)); };
    return o;
  }
  static inline const ContainerOps ops = Make();
};

template <class S>
struct HashSetOps {
  using E = typename S::value_type;
  static S& Of(void* p) { return *static_cast<S*>(p); }
  static const S& Of(const void* p) { return *static_cast<const S*>(p); }
  static constexpr ContainerOps Make() {
    ContainerOps o;
    o.count = [](const void* p) { return Of(p).Count(); };
    o.clear = [](void* p) { Of(p).Clear(); };
    o.slotCount = [](const void* p) { return Of(p).SlotCount(); };
    o.slotKey = [](const void* p, int32_t i) -> const void* { return Of(p).SlotAt(i); };
    o.add = [](void* p, const void* in) { return Of(p).Add(*static_cast<const E*>(in)); };
    return o;
  }
  static inline const ContainerOps ops = Make();
};

template <class O>
struct OptionalOps {
  using E = typename O::value_type;
  static O& Of(void* p) { return *static_cast<O*>(p); }
  static constexpr ContainerOps Make() {
    ContainerOps o;
    o.hasValue = [](const void* p) { return static_cast<const O*>(p)->has_value(); };
    o.valueOf = [](void* p) -> void* { return Of(p) ? &*Of(p) : nullptr; };
    o.reset = [](void* p) { Of(p).reset(); };
    if constexpr (std::is_default_constructible_v<E>)
      o.emplace = [](void* p) -> void* { return &Of(p).emplace(); };
    return o;
  }
  static inline const ContainerOps ops = Make();
};

template <class T>
struct SharedOps {
  using P = std::shared_ptr<T>;
  static P& Of(void* p) { return *static_cast<P*>(p); }
  static constexpr ContainerOps Make() {
    ContainerOps o;
    o.hasValue = [](const void* p) { return static_cast<bool>(*static_cast<const P*>(p)); };
    o.valueOf = [](void* p) -> void* { return const_cast<std::remove_cv_t<T>*>(Of(p).get()); };
    o.reset = [](void* p) { Of(p).reset(); };
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      o.emplace = [](void* p) -> void* {
        Of(p) = std::make_shared<T>();
        return const_cast<std::remove_cv_t<T>*>(Of(p).get());
      };
    o.dynamic = [](void* p) -> ObjectRef {
      T* obj = Of(p).get();
      if (obj == nullptr) return {};
      return DynamicOf(*obj);
    };
    return o;
  }
  static inline const ContainerOps ops = Make();
};

ObjectRef BoxDynamic(void* box);
extern const ContainerOps kBoxOps;

// ---- Which description a C++ type gets --------------------------------------------------

template <class T>
constexpr Kind ScalarKind() {
  if constexpr (std::is_same_v<T, bool>)
    return Kind::Bool;
  else if constexpr (std::is_same_v<T, char16_t>)
    return Kind::Char;
  else if constexpr (std::is_same_v<T, float>)
    return Kind::Single;
  else if constexpr (std::is_same_v<T, double>)
    return Kind::Double;
  else if constexpr (std::is_same_v<T, signed char>)
    return Kind::SByte;
  else if constexpr (std::is_same_v<T, unsigned char>)
    return Kind::Byte;
  else if constexpr (std::is_same_v<T, short>)
    return Kind::Int16;
  else if constexpr (std::is_same_v<T, unsigned short>)
    return Kind::UInt16;
  else if constexpr (std::is_same_v<T, int>)
    return Kind::Int32;
  else if constexpr (std::is_same_v<T, unsigned>)
    return Kind::UInt32;
  else if constexpr (std::is_same_v<T, long> || std::is_same_v<T, long long>)
    return Kind::Int64;
  else if constexpr (std::is_same_v<T, unsigned long> || std::is_same_v<T, unsigned long long>)
    return Kind::UInt64;
  else
    return Kind::Object;  // not a scalar
}
template <class T>
constexpr bool IsScalar = ScalarKind<T>() != Kind::Object;
const char* ScalarFullName(Kind k);

template <class T>
concept HasStaticDescribe = requires(Describer<T>& d) {
  T::DescribeType(d);
};
template <class T>
concept HasFreeDescribe = requires(Describer<T>& d) {
  DescribeType(d);
};

template <class T>
struct Traits {
  static void Describe(TypeInfo& t) {
    if constexpr (IsScalar<T>) {
      TypeBuilder::Fixed(t, ScalarKind<T>(), ScalarFullName(ScalarKind<T>()), true);
    } else if constexpr (std::is_enum_v<T>) {
      static_assert(HasFreeDescribe<T>, "describe this enum with ENG_ENUM");
      TypeBuilder::Underlying(t, TypeOf<std::underlying_type_t<T>>());
      Describer<T> d(t);
      DescribeType(d);
    } else if constexpr (std::is_class_v<T>) {
      static_assert(HasStaticDescribe<T> || HasFreeDescribe<T>,
                    "this type has no description: add static void DescribeType(eng::meta::Describer<T>&)");
      Describer<T> d(t);
      if constexpr (HasStaticDescribe<T>)
        T::DescribeType(d);
      else
        DescribeType(d);
    } else {
      static_assert(sizeof(T) == 0, "this type cannot be described (use char16_t for characters)");
    }
  }
};

template <>
struct Traits<std::string> {
  static void Describe(TypeInfo& t) { TypeBuilder::Fixed(t, Kind::String, "System.String", false); }
};
template <>
struct Traits<Box> {
  static void Describe(TypeInfo& t) {
    TypeBuilder::Fixed(t, Kind::Object, "System.Object", false);
    TypeBuilder::Elements(t, &kBoxOps, nullptr);
  }
};
template <class E, class A>
struct Traits<std::vector<E, A>> {
  static void Describe(TypeInfo& t) {
    TypeBuilder::Generic(t, Kind::List, "System.Collections.Generic.List`1", {&TypeOf<E>});
    TypeBuilder::Elements(t, &VectorOps<std::vector<E, A>>::ops, &TypeOf<E>);
  }
};
template <class E, class A>
struct Traits<ArrayTag<std::vector<E, A>>> {
  using Cpp = std::vector<E, A>;
  static void Describe(TypeInfo& t) {
    TypeBuilder::ArrayOf(t);
    TypeBuilder::Elements(t, &VectorOps<Cpp>::ops, &TypeOf<E>);
  }
};
template <class V>
struct Traits<ArrayTag<std::optional<V>>> {
  using Cpp = std::optional<V>;
  static void Describe(TypeInfo& t) {
    TypeBuilder::Nullable(t);
    TypeBuilder::Elements(t, &OptionalOps<Cpp>::ops, &ArrayTypeOf<V>);
  }
};
template <class K, class V, class H, class Q>
struct Traits<Dictionary<K, V, H, Q>> {
  static void Describe(TypeInfo& t) {
    TypeBuilder::Generic(t, Kind::Dictionary, "System.Collections.Generic.Dictionary`2",
                         {&TypeOf<K>, &TypeOf<V>});
    TypeBuilder::Elements(t, &DictionaryOps<Dictionary<K, V, H, Q>>::ops, nullptr, &TypeOf<K>, &TypeOf<V>);
  }
};
template <class E, class H, class Q>
struct Traits<HashSet<E, H, Q>> {
  static void Describe(TypeInfo& t) {
    TypeBuilder::Generic(t, Kind::HashSet, "System.Collections.Generic.HashSet`1", {&TypeOf<E>});
    TypeBuilder::Elements(t, &HashSetOps<HashSet<E, H, Q>>::ops, &TypeOf<E>);
  }
};
template <class E>
struct Traits<std::optional<E>> {
  static void Describe(TypeInfo& t) {
    TypeBuilder::Nullable(t);
    TypeBuilder::Elements(t, &OptionalOps<std::optional<E>>::ops, &TypeOf<E>);
  }
};
template <class E>
struct Traits<std::shared_ptr<E>> {
  static void Describe(TypeInfo& t) {
    TypeBuilder::SameNameAs(t, Kind::Reference);
    TypeBuilder::Elements(t, &SharedOps<E>::ops, &TypeOf<std::remove_cv_t<E>>);
  }
};

template <class Key>
struct CppOf {
  using type = Key;
};
template <class V>
struct CppOf<ArrayTag<V>> {
  using type = V;
};

template <class Key>
TypeInfo& Build() {
  std::lock_guard<std::recursive_mutex> lock(RegistryMutex());
  if (TypeInfo* done = Slot<Key>::info.load(std::memory_order_acquire)) return *done;
  if (Slot<Key>::building != nullptr) return *Slot<Key>::building;
  using C = typename CppOf<Key>::type;
  TypeInfo& t = TypeBuilder::New(typeid(C), std::is_same_v<C, Key>);
  Slot<Key>::building = &t;
  try {
    TypeBuilder::Lifecycle<C>(t);
    Traits<Key>::Describe(t);
    TypeBuilder::Finish(t);
  } catch (...) {
    // Reported again on the next use instead of leaving a half-described type behind.
    Slot<Key>::building = nullptr;
    TypeBuilder::Forget(t);
    throw;
  }
  Slot<Key>::building = nullptr;
  Slot<Key>::info.store(&t, std::memory_order_release);
  return t;
}

}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
  using U = std::remove_cv_t<T>;
  if (TypeInfo* t = detail::Slot<U>::info.load(std::memory_order_acquire)) [[likely]]
    return *t;
  return detail::Build<U>();
}

// The array type (T[]) stored in a std::vector<T> (or std::optional<std::vector<T>>, a
// nullable array); TypeOf gives the list type for the same C++ type.
template <class V>
const TypeInfo& ArrayTypeOf() {
  static_assert(detail::IsVector<V>::value || detail::IsOptionalVector<V>::value,
                "ArrayTypeOf: a std::vector or std::optional<std::vector>");
  if (TypeInfo* t = detail::Slot<detail::ArrayTag<V>>::info.load(std::memory_order_acquire)) [[likely]]
    return *t;
  return detail::Build<detail::ArrayTag<V>>();
}

template <class T>
ObjectRef DynamicOf(T& object) {
  using U = std::remove_cv_t<T>;
  void* data = const_cast<U*>(&object);
  if constexpr (std::is_polymorphic_v<U>) {
    if (typeid(object) != typeid(U)) {
      if (const TypeInfo* exact = FindType(typeid(object)))
        return {dynamic_cast<void*>(const_cast<U*>(&object)), exact};
    }
  }
  return {data, &TypeOf<U>()};
}

}  // namespace eng::meta
