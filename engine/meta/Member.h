#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/meta/Attribute.h"

namespace eng::meta {

class TypeInfo;
template <class T>
class Describer;
namespace detail {
struct TypeBuilder;
}

// Flags of a described member. Public is the absence of Private and Protected.
enum class MemberFlags : uint32_t {
  None = 0,
  Protected = 1u << 0,  // non-public, visible in derived types (protected or internal)
  Private = 1u << 1,    // non-public, not visible in derived types
  Static = 1u << 2,
  Const = 1u << 3,      // a compile-time constant (implies Static)
  ReadOnly = 1u << 4,   // set only by the constructor in the original runtime
  Property = 1u << 5,   // a getter (and optional setter) rather than a field
  AsArray = 1u << 6,    // describer option: a std::vector member is an array, not a list
  Inherited = 1u << 7,  // listed on a derived type, declared on a base
};
[[nodiscard]] constexpr MemberFlags operator|(MemberFlags a, MemberFlags b) noexcept {
  return static_cast<MemberFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
[[nodiscard]] constexpr MemberFlags operator&(MemberFlags a, MemberFlags b) noexcept {
  return static_cast<MemberFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
[[nodiscard]] constexpr bool Has(MemberFlags a, MemberFlags b) noexcept {
  return (static_cast<uint32_t>(a) & static_cast<uint32_t>(b)) != 0;
}

// Spellings for describers: d.ENG_FIELD(secret, meta::Private, JsonSerialize{}).
inline constexpr MemberFlags Public = MemberFlags::None;
inline constexpr MemberFlags Protected = MemberFlags::Protected;
inline constexpr MemberFlags Private = MemberFlags::Private;
inline constexpr MemberFlags NonPublic = MemberFlags::Private;
inline constexpr MemberFlags ReadOnly = MemberFlags::ReadOnly;
inline constexpr MemberFlags AsArray = MemberFlags::AsArray;

// One field or property of a described type, as listed by TypeInfo::Members().
//
// Values are reached through the object's address (`obj` points to an object of the type
// whose Members() listed this member; for an inherited member that is the derived object):
// a field's value lives at Address(obj); a property is read and written by copy through
// GetValue / SetValue. Static members ignore `obj`.
class Member {
 public:
  [[nodiscard]] std::string_view Name() const noexcept { return name_; }
  // The declared type of the member (for a std::vector member flagged AsArray: the array type).
  [[nodiscard]] const TypeInfo& Type() const noexcept { return *type_; }
  // The type whose describer listed the member (a base for inherited members).
  [[nodiscard]] const TypeInfo& DeclaringType() const noexcept { return *declaring_; }
  [[nodiscard]] MemberFlags Flags() const noexcept { return flags_; }

  [[nodiscard]] bool IsField() const noexcept { return !Has(flags_, MemberFlags::Property); }
  [[nodiscard]] bool IsProperty() const noexcept { return Has(flags_, MemberFlags::Property); }
  [[nodiscard]] bool IsPublic() const noexcept {
    return !Has(flags_, MemberFlags::Private | MemberFlags::Protected);
  }
  [[nodiscard]] bool IsNonPublic() const noexcept { return !IsPublic(); }
  [[nodiscard]] bool IsPrivate() const noexcept { return Has(flags_, MemberFlags::Private); }
  [[nodiscard]] bool IsProtected() const noexcept { return Has(flags_, MemberFlags::Protected); }
  [[nodiscard]] bool IsStatic() const noexcept { return Has(flags_, MemberFlags::Static); }
  // A compile-time constant ("literal") field.
  [[nodiscard]] bool IsConst() const noexcept { return Has(flags_, MemberFlags::Const); }
  [[nodiscard]] bool IsReadOnly() const noexcept { return Has(flags_, MemberFlags::ReadOnly); }
  [[nodiscard]] bool IsInherited() const noexcept { return Has(flags_, MemberFlags::Inherited); }
  // Fields can always be read; a property when it has a getter (every described one does).
  [[nodiscard]] bool CanRead() const noexcept { return IsField() || get_ != nullptr; }
  // Fields unless constant; a property when it has a setter.
  [[nodiscard]] bool CanWrite() const noexcept { return IsField() ? !IsConst() : set_ != nullptr; }

  // Address of a field's value (fields only; a property gives nullptr).
  [[nodiscard]] void* Address(void* obj) const noexcept {
    if (staticAddress_ != nullptr) return staticAddress_;
    if (IsProperty()) return nullptr;
    return static_cast<char*>(obj) + offset_;
  }
  [[nodiscard]] const void* Address(const void* obj) const noexcept {
    return Address(const_cast<void*>(obj));
  }
  // A static field's address.
  [[nodiscard]] void* Address(std::nullptr_t) const noexcept { return Address(static_cast<void*>(nullptr)); }
  // Copies the value into `out`, a live object of Type().
  void GetValue(const void* obj, void* out) const;
  // Copies `in` (a live object of Type()) into the member; throws InvalidOperation for a
  // property without a setter or a constant.
  void SetValue(void* obj, const void* in) const;

  // The member's attributes in the order the describer gave them.
  [[nodiscard]] std::span<const Attribute* const> Attributes() const noexcept { return attributes_; }
  // The first attribute that is an A (or derived from A), or nullptr.
  template <class A>
  [[nodiscard]] const A* GetAttribute() const noexcept {
    return FindAttribute<A>(attributes_);
  }
  template <class A>
  [[nodiscard]] bool HasAttribute() const noexcept {
    return GetAttribute<A>() != nullptr;
  }
  // Only the class A itself, not classes derived from it.
  template <class A>
  [[nodiscard]] bool HasExactAttribute() const noexcept {
    return meta::HasExactAttribute<A>(attributes_);
  }

 private:
  template <class T>
  friend class Describer;
  friend struct detail::TypeBuilder;

  using GetFn = void (*)(const void* ctx, const void* obj, void* out);
  using SetFn = void (*)(const void* ctx, void* obj, const void* in);

  std::string name_;
  const TypeInfo* type_ = nullptr;
  const TypeInfo& (*typeFn_)() = nullptr;
  const TypeInfo* declaring_ = nullptr;
  MemberFlags flags_ = MemberFlags::None;
  // Instance field: offset of the value in the object. Property: offset of the declaring
  // type's subobject in the object (non-zero for some inherited properties).
  std::ptrdiff_t offset_ = 0;
  void* staticAddress_ = nullptr;
  std::shared_ptr<const void> accessor_;  // the getter / setter callables of a property
  GetFn get_ = nullptr;
  SetFn set_ = nullptr;
  std::vector<const Attribute*> attributes_;
};

}  // namespace eng::meta
