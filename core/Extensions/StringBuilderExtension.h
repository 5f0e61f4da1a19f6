#pragma once
// Appends on a growable text (std::string) for generated source text: a shared indentation level
// (StringExtension::Indent) and fixed line endings, "\r\n" for the Windows family and "\n" for
// the Unix one. Every append returns the text it was given. "Format" appends apply the composite
// format `value` to their arguments in the current culture. Main thread only.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Extensions/StringExtension.h"
#include "engine/text/Format.h"

namespace vexa::StringBuilderExtension {

[[nodiscard]] inline int32_t Indent() { return StringExtension::Indent; }
inline void Indent(int32_t level) { StringExtension::Indent = level; }

namespace detail {
inline std::string& AppendIndent(std::string& sb) {
  return sb += StringExtension::GetIndent(StringExtension::Indent);
}
template <typename... A>
std::string& AppendFormatted(std::string& sb, std::string_view value, const A&... args) {
  const eng::text::FormatArg list[] = {eng::text::FormatArg(args)...};
  eng::text::AppendFormat(sb, eng::Culture::Current(), value, list);
  return sb;
}
}  // namespace detail

// The platform's line ending ("\n" on the devices the game runs on).
inline constexpr std::string_view PlatformNewLine = "\n";

inline std::string& IndentAppend(std::string& sb, std::string_view value) {
  return detail::AppendIndent(sb) += value;
}
inline std::string& IndentAppendLine(std::string& sb, std::string_view value) {
  return (detail::AppendIndent(sb) += value) += PlatformNewLine;
}

inline std::string& AppendLineWindows(std::string& sb, std::string_view value) {
  return (sb += value) += StringExtension::WindowNewLine;
}
inline std::string& AppendLineWindows(std::string& sb) { return sb += StringExtension::WindowNewLine; }
// One to five arguments; the five-argument form writes the indent first.
template <typename... A>
requires(sizeof...(A) >= 1 && sizeof...(A) <= 5 &&
         (std::constructible_from<eng::text::FormatArg, const A&> &&
          ...)) std::string& AppendLineWindowsFormat(std::string& sb, std::string_view value,
                                                     const A&... args) {
  if constexpr (sizeof...(A) == 5) detail::AppendIndent(sb);
  return detail::AppendFormatted(sb, value, args...) += StringExtension::WindowNewLine;
}
inline std::string& IndentAppendLineWindows(std::string& sb, std::string_view value) {
  return (detail::AppendIndent(sb) += value) += StringExtension::WindowNewLine;
}
template <typename... A>
requires(sizeof...(A) >= 1 && sizeof...(A) <= 6 &&
         (std::constructible_from<eng::text::FormatArg, const A&> &&
          ...)) std::string& IndentAppendLineWindowsFormat(std::string& sb, std::string_view value,
                                                           const A&... args) {
  detail::AppendIndent(sb);
  return detail::AppendFormatted(sb, value, args...) += StringExtension::WindowNewLine;
}

inline std::string& AppendLineUnix(std::string& sb, std::string_view value) {
  return (sb += value) += StringExtension::UnixNewLine;
}
inline std::string& AppendLineUnix(std::string& sb) { return sb += StringExtension::UnixNewLine; }
// One to five arguments; the five-argument form writes the indent first.
template <typename... A>
requires(sizeof...(A) >= 1 && sizeof...(A) <= 5 &&
         (std::constructible_from<eng::text::FormatArg, const A&> &&
          ...)) std::string& AppendLineUnixFormat(std::string& sb, std::string_view value, const A&... args) {
  if constexpr (sizeof...(A) == 5) detail::AppendIndent(sb);
  return detail::AppendFormatted(sb, value, args...) += StringExtension::UnixNewLine;
}
inline std::string& IndentAppendLineUnix(std::string& sb, std::string_view value) {
  return (detail::AppendIndent(sb) += value) += StringExtension::UnixNewLine;
}
template <typename... A>
requires(sizeof...(A) >= 1 && sizeof...(A) <= 6 &&
         (std::constructible_from<eng::text::FormatArg, const A&> &&
          ...)) std::string& IndentAppendLineUnixFormat(std::string& sb, std::string_view value,
                                                        const A&... args) {
  detail::AppendIndent(sb);
  return detail::AppendFormatted(sb, value, args...) += StringExtension::UnixNewLine;
}

}  // namespace vexa::StringBuilderExtension
