#pragma once
// UTF-8 text seen as UTF-16 code units, the unit in which the game's texts are counted, cut
// and indexed. Malformed UTF-8 decodes as U+FFFD (one per maximal invalid run); surrogate code
// points encoded in three bytes (WTF-8) decode as lone surrogates, so a lone surrogate survives
// a round trip through UTF-16.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng::text {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes one scalar value (or lone surrogate) at pos and advances pos past it.
// pos must be < utf8.size().
char32_t DecodeNext(std::string_view utf8, size_t& pos) noexcept;

// Appends cp as UTF-8; a surrogate is written in its three-byte form.
void AppendUtf8(std::string& out, char32_t cp);
// Appends one UTF-16 unit sequence; surrogate pairs combine, lone surrogates stay lone.
void AppendUtf16AsUtf8(std::string& out, std::u16string_view units);

std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

// Number of UTF-16 code units of the text.
size_t Utf16Length(std::string_view utf8) noexcept;
// Substring by UTF-16 units; a cut through a surrogate pair keeps the lone half.
std::string Utf16Substring(std::string_view utf8, size_t start, size_t length = std::u16string::npos);
// UTF-16 unit at index (0 past the end).
char16_t Utf16At(std::string_view utf8, size_t index);

// Calls f(char16_t) for each UTF-16 code unit of the text, in order, without allocating.
template <typename F>
void ForEachUtf16Unit(std::string_view utf8, F&& f) {
  size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = DecodeNext(utf8, pos);
    if (cp >= 0x10000) {
      f(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      f(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      f(static_cast<char16_t>(cp));
    }
  }
}

[[nodiscard]] constexpr bool IsHighSurrogate(char32_t c) noexcept { return c >= 0xD800 && c <= 0xDBFF; }
[[nodiscard]] constexpr bool IsLowSurrogate(char32_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace eng::text
