#pragma once
// eng::meta::Describer<T>: how a type lists itself for reflection, once.
//
// A record (class or struct) declares
//     static void DescribeType(eng::meta::Describer<MyRecord>& d);
// (or a free function of that signature in its namespace, found by argument lookup) and
// lists its members in declaration order:
//
//   void DuzeData::DescribeType(eng::meta::Describer<DuzeData>& d) {
//     d.Name("DuzeData")                          // registered full name, '+' for nesting
//         .Base<SaveBase>()                       // its members follow ours
//         .Attr(JsonRenameAttribute("Old", "New"))
//         .Field("coins", &DuzeData::coins)
//         .Field("secret", &DuzeData::secret, eng::meta::Private, JsonSerialize{})
//         .Field("levels", &DuzeData::levels, eng::meta::AsArray)   // a std::vector as T[]
//         .Field("count", &DuzeData::count)      // a static: pass the variable's address
//         .Const("Version", &DuzeData::Version)  // a constexpr static
//         .Property("Total", &DuzeData::Total)                        // getter only
//         .Property("Name", &DuzeData::GetName, &DuzeData::SetName)   // getter and setter
//         .ImplicitFrom<int32_t>();               // `implicit operator DuzeData(int)`
//   }
//
// Trailing arguments of a member are flags (eng::meta::Private, Protected, ReadOnly,
// AsArray) and attributes (objects of classes derived from eng::meta::Attribute), in any
// order. Members are public unless flagged. A member type must itself be describable
// (numbers, std::string, char16_t, enums, engine value types, eng::DateTime, std::vector,
// eng::Dictionary, eng::HashSet, std::optional, std::shared_ptr, eng::Box, other records).
// A member name listed twice, or one that repeats a visible base member, is reported with
// eng::DuplicateKey when the type is first built.
//
// Enums are described with ENG_ENUM (TypeOf.h).
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/meta/TypeInfo.h"

namespace eng::meta {

template <class T>
const TypeInfo& TypeOf();
template <class V>
const TypeInfo& ArrayTypeOf();

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptionalVector : std::false_type {};
template <class T>
struct IsOptionalVector<std::optional<T>> : IsVector<T> {};

template <class X>
constexpr bool IsExtra =
    std::is_same_v<std::decay_t<X>, MemberFlags> || std::is_base_of_v<Attribute, std::decay_t<X>>;

template <class... Rest>
struct FirstIsSetter : std::false_type {};
template <class First, class... Rest>
struct FirstIsSetter<First, Rest...> : std::bool_constant<!IsExtra<First>> {};

template <class M, class C>
std::ptrdiff_t FieldOffset(M C::*field) noexcept {
  // A data member pointer is the member's offset in the Itanium C++ ABI (g++ and clang).
  static_assert(sizeof(field) == sizeof(std::ptrdiff_t));
  std::ptrdiff_t off;
  std::memcpy(&off, &field, sizeof off);
  return off;
}

template <class D, class B>
std::ptrdiff_t BaseOffset() noexcept {
  // No object is touched: only the constant adjustment of a non-virtual upcast is measured.
  const auto at = static_cast<std::uintptr_t>(alignof(D) * 4096);
  D* d = reinterpret_cast<D*>(at);
  return static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(static_cast<B*>(d)) - at);
}

void SplitEnumNames(std::string_view names, std::vector<std::string>& out);

}  // namespace detail

template <class T>
class Describer {
 public:
  explicit Describer(TypeInfo& info) : info_(info) {}
  Describer(const Describer&) = delete;
  Describer& operator=(const Describer&) = delete;

  template <class E>
  static constexpr bool FieldAttributeAllowed() {
    using X = std::remove_cvref_t<E>;
    if constexpr (std::is_base_of_v<Attribute, X>) {
      return AllowsAny(TargetsOf<X>(), AttributeTargets::Members);
    } else {
      return true;
    }
  }

  // The registered full name as the original runtime prints it: namespace, '.', type name,
  // '+' between an enclosing type and a nested one ("Vexa.VexaEventParam+ParamTypeEnum").
  Describer& Name(std::string_view fullName) {
    info_.givenFullName_ = fullName;
    return *this;
  }
  // A generic record: the definition's full name ("Vexa.BufferedList`1") and its arguments.
  template <class... Args>
  Describer& GenericName(std::string_view definitionFullName) {
    info_.genericDef_ = &Generic(definitionFullName);
    info_.genericArgFns_ = {&TypeOf<Args>...};
    info_.nameMode_ = TypeInfo::NameMode::Generic;
    return *this;
  }
  // The described base class (non-virtual inheritance). Its visible members are listed
  // after this type's own, and its class attributes after this type's.
  template <class B>
  Describer& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>: B must be a base of T");
    info_.baseFn_ = &TypeOf<B>;
    info_.baseOffset_ = detail::BaseOffset<T, B>();
    return *this;
  }
  // A struct of the original runtime (a value type: none cannot be assigned to it).
  Describer& AsValueType() {
    info_.valueType_ = true;
    return *this;
  }
  // One of the engine's value types (vectors, quaternion, colours, ...).
  Describer& AsEngineValue(EngineValue which) {
    info_.kind_ = Kind::EngineValue;
    info_.engineValue_ = which;
    info_.valueType_ = true;
    return *this;
  }
  // The calendar time type (eng::DateTime).
  Describer& AsDateTime() {
    info_.kind_ = Kind::DateTime;
    info_.valueType_ = true;
    return *this;
  }
  // A class attribute.
  template <class A>
  Describer& Attr(A&& attribute) {
    if constexpr (std::is_base_of_v<Attribute, std::remove_cvref_t<A>>) {
      static_assert(AllowsAny(TargetsOf<std::remove_cvref_t<A>>(), AttributeTargets::Types),
                    "this attribute may not stand on a type");
    }
    info_.ownAttributes_.push_back(Own(std::forward<A>(attribute)));
    return *this;
  }

  // An instance field (a pointer to a member of T or of one of its bases).
  template <class M, class C, class... Extra>
  Describer& Field(std::string_view name, M C::*field, Extra&&... extra) {
    static_assert(std::is_base_of_v<C, T>, "Field: not a member of this type");
    static_assert(!std::is_function_v<M>, "Field: use Property for member functions");
    static_assert((FieldAttributeAllowed<Extra>() && ...), "this attribute may not stand on a field");
    Member& m = NewMember<std::remove_cv_t<M>>(name, std::forward<Extra>(extra)...);
    m.offset_ = detail::FieldOffset(static_cast<M T::*>(field));
    if constexpr (std::is_const_v<M>) m.flags_ = m.flags_ | MemberFlags::ReadOnly;
    return *this;
  }
  // A static field: the address of the static variable.
  template <class M, class... Extra>
  Describer& Field(std::string_view name, M* staticField, Extra&&... extra) {
    static_assert(!std::is_function_v<M>, "Field: use StaticProperty for functions");
    Member& m = NewMember<std::remove_cv_t<M>>(name, std::forward<Extra>(extra)...);
    m.flags_ = m.flags_ | MemberFlags::Static;
    if constexpr (std::is_const_v<M>) m.flags_ = m.flags_ | MemberFlags::ReadOnly;
    m.staticAddress_ = const_cast<std::remove_cv_t<M>*>(staticField);
    return *this;
  }
  // A compile-time constant (a constexpr static member).
  template <class M, class... Extra>
  Describer& Const(std::string_view name, const M* constant, Extra&&... extra) {
    Member& m = NewMember<std::remove_cv_t<M>>(name, std::forward<Extra>(extra)...);
    m.flags_ = m.flags_ | MemberFlags::Static | MemberFlags::Const;
    m.staticAddress_ = const_cast<std::remove_cv_t<M>*>(constant);
    return *this;
  }

  // An instance property: a getter (a const member function, or a callable taking const T&),
  // then optionally a setter (a member function, or a callable taking T& and the value),
  // then flags and attributes.
  template <class Getter, class... Rest>
  Describer& Property(std::string_view name, Getter getter, Rest&&... rest) {
    using M = std::remove_cvref_t<std::invoke_result_t<const Getter&, const T&>>;
    return AddProperty<M, false>(name, std::move(getter), std::forward<Rest>(rest)...);
  }
  // A static property: a getter callable with no arguments, then optionally a setter
  // callable with the value.
  template <class Getter, class... Rest>
  Describer& StaticProperty(std::string_view name, Getter getter, Rest&&... rest) {
    using M = std::remove_cvref_t<std::invoke_result_t<const Getter&>>;
    return AddProperty<M, true>(name, std::move(getter), std::forward<Rest>(rest)...);
  }

  // An implicit conversion operator from the scalar S, made by T's constructor from S.
  template <class S>
  Describer& ImplicitFrom() {
    return ImplicitFrom<S>([](const S& s) { return T(s); });
  }
  // ... or by a callable from S to T.
  template <class S, class F>
  Describer& ImplicitFrom(F convert) {
    Conversion c;
    c.from = Kind::Record;  // set when the type is built
    c.ctx = std::make_shared<F>(std::move(convert));
    c.apply = [](const void* ctx, void* out, const void* in) {
      *static_cast<T*>(out) = (*static_cast<const F*>(ctx))(*static_cast<const S*>(in));
    };
    info_.conversions_.push_back(std::move(c));
    info_.conversionFns_.push_back(&TypeOf<S>);
    return *this;
  }

  // Enum values: the names as one comma-separated text (what #__VA_ARGS__ gives) and the
  // values in the same order. ENG_ENUM writes this call.
  Describer& Enumerators(std::string_view commaSeparatedNames,
                         std::initializer_list<T> values) requires std::is_enum_v<T> {
    std::vector<std::string> names;
    detail::SplitEnumNames(commaSeparatedNames, names);
    if (names.size() != values.size()) throw ArgumentError("Enumerators: names and values differ in count");
    size_t i = 0;
    for (T v : values) Enumerator(names[i++], v);
    return *this;
  }
  Describer& Enumerator(std::string_view name, T value) requires std::is_enum_v<T> {
    info_.enumEntries_.push_back({std::string(name), EnumBits(value)});
    return *this;
  }

 private:
  template <class E>
  static int64_t EnumBits(E value) {
    using U = std::underlying_type_t<E>;
    return static_cast<int64_t>(static_cast<U>(value));  // sign- or zero-extends
  }

  template <class A>
  const Attribute* Own(A&& attribute) {
    using D = std::decay_t<A>;
    static_assert(std::is_base_of_v<Attribute, D>, "attributes derive from eng::meta::Attribute");
    auto p = std::make_unique<D>(std::forward<A>(attribute));
    const Attribute* raw = p.get();
    info_.ownedAttributes_.push_back(std::move(p));
    return raw;
  }

  template <class X>
  void ApplyExtra(Member& m, X&& x) {
    static_assert(detail::IsExtra<X>, "member extras are MemberFlags or attributes");
    if constexpr (std::is_same_v<std::decay_t<X>, MemberFlags>)
      m.flags_ = m.flags_ | x;
    else
      m.attributes_.push_back(Own(std::forward<X>(x)));
  }

  template <class M, class... Extra>
  Member& NewMember(std::string_view name, Extra&&... extra) {
    Member& m = info_.ownMembers_.emplace_back();
    m.name_ = name;
    (ApplyExtra(m, std::forward<Extra>(extra)), ...);
    if (Has(m.flags_, MemberFlags::AsArray)) {
      if constexpr (detail::IsVector<M>::value || detail::IsOptionalVector<M>::value) {
        m.typeFn_ = &ArrayTypeOf<M>;
      } else {
        throw ArgumentError("AsArray: member '" + std::string(name) + "' is not a std::vector");
      }
    } else {
      m.typeFn_ = &TypeOf<M>;
    }
    return m;
  }

  template <class M, bool IsStatic, class Getter, class... Rest>
  Describer& AddProperty(std::string_view name, Getter getter, Rest&&... rest) {
    if constexpr (detail::FirstIsSetter<Rest...>::value) {
      return AddPropertyWithSetter<M, IsStatic>(name, std::move(getter), std::forward<Rest>(rest)...);
    } else {
      Member& m = NewMember<M>(name, std::forward<Rest>(rest)...);
      using Pair = std::pair<Getter, int>;
      m.accessor_ = std::make_shared<Pair>(std::move(getter), 0);
      m.get_ = &Get<M, IsStatic, Pair>;
      m.flags_ = m.flags_ | MemberFlags::Property | (IsStatic ? MemberFlags::Static : MemberFlags::None);
      return *this;
    }
  }
  template <class M, bool IsStatic, class Getter, class Setter, class... Extra>
  Describer& AddPropertyWithSetter(std::string_view name, Getter getter, Setter setter, Extra&&... extra) {
    Member& m = NewMember<M>(name, std::forward<Extra>(extra)...);
    using Pair = std::pair<Getter, Setter>;
    m.accessor_ = std::make_shared<Pair>(std::move(getter), std::move(setter));
    m.get_ = &Get<M, IsStatic, Pair>;
    m.set_ = &Set<M, IsStatic, Pair>;
    m.flags_ = m.flags_ | MemberFlags::Property | (IsStatic ? MemberFlags::Static : MemberFlags::None);
    return *this;
  }
  template <class M, bool IsStatic, class Pair>
  static void Get(const void* ctx, const void* obj, void* out) {
    const auto& g = static_cast<const Pair*>(ctx)->first;
    if constexpr (IsStatic)
      *static_cast<M*>(out) = std::invoke(g);
    else
      *static_cast<M*>(out) = std::invoke(g, *static_cast<const T*>(obj));
  }
  template <class M, bool IsStatic, class Pair>
  static void Set(const void* ctx, void* obj, const void* in) {
    const auto& s = static_cast<const Pair*>(ctx)->second;
    if constexpr (IsStatic)
      std::invoke(s, *static_cast<const M*>(in));
    else
      std::invoke(s, *static_cast<T*>(obj), *static_cast<const M*>(in));
  }

  TypeInfo& info_;
};

}  // namespace eng::meta

#include "engine/meta/TypeOf.h"
