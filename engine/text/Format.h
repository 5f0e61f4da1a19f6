#pragma once
// Composite formatting ("{0}", "{1,-8}", "{2:F2}", "{{" and "}}") and per-type number text with a
// format string, over an eng::Culture (the current culture when none is given).
//
// Number formats: D[n] and X[n]/x[n] (integers only; X of a negative value shows its two's
// complement at the value's width: 8 digits for an int), F[n], N[n], C[n], P[n], E[n], G[n], R, and
// custom patterns ("0.00", "#,##0.0", "###,###", "0%", sections with ';', quoted literals, '\').
// Digits come from the exact binary value; a tie at the requested digit rounds away from zero
// (F2 of 0.125 is "0.13", F2 of 1.005 is "1.00", "###,###" of 2.5 is "3"). A result with no non-zero
// digit has no minus sign. An empty format is the default text (G; NumberText for float / double).
// Bad format strings (and a precision above 999) raise eng::FormatError.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/text/Culture.h"

namespace eng::text {

// One argument of a composite format. It is a view: a text argument refers to the caller's
// characters and a custom argument to the caller's object, so a FormatArg must not outlive the
// value it was made from (pass it straight to Format). Numbers, bools and chars are held by value.
//
// Custom kinds: any type with a member
//   void AppendFormatted(std::string& out, std::string_view format, const eng::Culture& culture) const
// formats itself (DateTime, TimeSpan, Guid do).
class FormatArg {
 public:
  enum class Kind { Empty, Bool, Char, Signed, Unsigned, Float, Double, Text, Custom };
  using AppendFn = void (*)(std::string& out, const void* object, std::string_view format,
                            const Culture& culture);

  // A missing value (a none string or object): formats as "".
  FormatArg() noexcept = default;
  FormatArg(std::nullptr_t) noexcept {}

  template <typename T>
  requires std::integral<T> FormatArg(T value)
  noexcept {  // NOLINT: implicit by design
    if constexpr (std::is_same_v<T, bool>) {
      kind_ = Kind::Bool;
      u_ = value ? 1 : 0;
    } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, char8_t> ||
                         std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t> ||
                         std::is_same_v<T, wchar_t>) {
      kind_ = Kind::Char;
      u_ = static_cast<uint32_t>(static_cast<std::make_unsigned_t<T>>(value));
    } else if constexpr (std::is_signed_v<T>) {
      kind_ = Kind::Signed;
      i_ = value;
      bytes_ = sizeof(T);
    } else {
      kind_ = Kind::Unsigned;
      u_ = value;
      bytes_ = sizeof(T);
    }
  }
  FormatArg(float value) noexcept : kind_(Kind::Float), d_(value) {}
  FormatArg(double value) noexcept : kind_(Kind::Double), d_(value) {}
  FormatArg(std::string_view text) noexcept : kind_(Kind::Text), text_(text) {}
  FormatArg(const std::string& text) noexcept : kind_(Kind::Text), text_(text) {}
  FormatArg(const char* text) noexcept {
    if (text) {
      kind_ = Kind::Text;
      text_ = text;
    }
  }
  FormatArg(const std::optional<std::string>& text) noexcept {
    if (text) {
      kind_ = Kind::Text;
      text_ = *text;
    }
  }
  template <typename T>
  requires requires(const T& t, std::string& out, std::string_view f, const Culture& c) {
    t.AppendFormatted(out, f, c);
  }
  FormatArg(const T& object) noexcept
      : kind_(Kind::Custom),
        object_(&object),
        append_([](std::string& out, const void* p, std::string_view f, const Culture& c) {
          static_cast<const T*>(p)->AppendFormatted(out, f, c);
        }) {}
  // An object that formats itself through fn (for boxes and other untyped holders).
  FormatArg(const void* object, AppendFn fn) noexcept : kind_(Kind::Custom), object_(object), append_(fn) {}

  // Pointers other than C strings have no text; refuse them instead of printing "True".
  template <typename T>
  FormatArg(T*) = delete;

  [[nodiscard]] Kind kind() const noexcept { return kind_; }

  // Appends the argument's text with the item format (may be empty) in the culture.
  void AppendTo(std::string& out, std::string_view format, const Culture& culture) const;

 private:
  Kind kind_ = Kind::Empty;
  int bytes_ = 0;  // width of an integer argument, for X of a negative value
  int64_t i_ = 0;
  uint64_t u_ = 0;
  double d_ = 0;
  std::string_view text_;
  const void* object_ = nullptr;
  AppendFn append_ = nullptr;
};

// Composite formatting: "{index[,alignment][:format]}" items, "{{" and "}}" for braces. A positive
// alignment pads on the left, a negative one on the right (in UTF-16 units). An unclosed item, a
// lone '}', a bad index or one past the arguments raises eng::FormatError.
void AppendFormat(std::string& out, const Culture& culture, std::string_view format,
                  std::span<const FormatArg> args);
[[nodiscard]] std::string Format(const Culture& culture, std::string_view format,
                                 std::span<const FormatArg> args);
[[nodiscard]] std::string Format(std::string_view format, std::span<const FormatArg> args);
[[nodiscard]] inline std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
}

template <typename... A>
requires(std::constructible_from<FormatArg, const A&>&&...) [[nodiscard]] std::string
    Format(const Culture& culture, std::string_view format, const A&... args) {
  const FormatArg list[sizeof...(A) + 1] = {FormatArg(args)..., FormatArg()};
  return Format(culture, format, std::span<const FormatArg>(list, sizeof...(A)));
}

template <typename... A>
requires(std::constructible_from<FormatArg, const A&>&&...) [[nodiscard]] std::string
    Format(std::string_view format, const A&... args) {
  return Format(Culture::Current(), format, args...);
}

// Number text with a format string ("" is the default text), as in composite items.
[[nodiscard]] std::string ToString(int64_t value, std::string_view format = {},
                                   const Culture& culture = Culture::Current());
[[nodiscard]] std::string ToString(int32_t value, std::string_view format = {},
                                   const Culture& culture = Culture::Current());
[[nodiscard]] std::string ToString(uint64_t value, std::string_view format = {},
                                   const Culture& culture = Culture::Current());
[[nodiscard]] std::string ToString(uint32_t value, std::string_view format = {},
                                   const Culture& culture = Culture::Current());
[[nodiscard]] std::string ToString(double value, std::string_view format = {},
                                   const Culture& culture = Culture::Current());
[[nodiscard]] std::string ToString(float value, std::string_view format = {},
                                   const Culture& culture = Culture::Current());
// "True" / "False" (formats do not apply to bools).
[[nodiscard]] std::string ToString(bool value);

// The same, appended; integerBytes is the width of the integer (1, 2, 4 or 8) for X of a negative value.
void AppendSigned(std::string& out, int64_t value, int integerBytes, std::string_view format,
                  const Culture& culture);
void AppendUnsigned(std::string& out, uint64_t value, std::string_view format, const Culture& culture);
void AppendFloating(std::string& out, double value, bool isFloat, std::string_view format,
                    const Culture& culture);

}  // namespace eng::text
