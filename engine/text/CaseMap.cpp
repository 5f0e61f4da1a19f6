/*
 * Maps single code points by fixed ranges and offsets, and whole texts by applying that mapping to
 * one character at a time. ASCII is tested first, and whatever no range claims comes back
 * unchanged. Nothing here depends on the locale.
 */
#include "engine/text/CaseMap.h"

#include "engine/text/Utf.h"

namespace eng::text {
namespace {

bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

}  // namespace

char32_t ToUpperInvariant(char32_t c) noexcept {
  if (c < 0x80) return In(c, 'a', 'z') ? c - 32 : c;
  if (c < 0x100) {
    // U+00F7, the division sign, lies among the letters but has no case.
    if (In(c, 0xE0, 0xFE) && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    return c;
  }
  if (c <= 0x17F) {
    // Pairs with the capital on the even code point, then ranges with it on the odd one.
    if (In(c, 0x100, 0x12F) || In(c, 0x132, 0x137) || In(c, 0x14A, 0x177)) return (c & 1) ? c - 1 : c;
    if (In(c, 0x139, 0x148) || In(c, 0x179, 0x17E)) return (c & 1) ? c : c - 1;
    // Left over here are U+0130, U+0131, U+0138, U+0149, U+0178 and U+017F, which lie between the
    // ranges.
    return c;
  }
  if (In(c, 0x3AC, 0x3CE)) {
    if (In(c, 0x3B1, 0x3C1) || In(c, 0x3C3, 0x3CB)) return c - 32;
    // U+03C3 maps to U+03A3 as well, and that lowers to U+03C3, so a round trip does not restore
    // the final form.
    if (c == 0x3C2) return 0x3A3;  // final sigma
    if (c == 0x3AC) return 0x386;
    // The accented letters are not 32 apart: U+03AD - 37 is U+0388, and further down U+03CD - 63
    // is U+038E.
    if (In(c, 0x3AD, 0x3AF)) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (In(c, 0x3CD, 0x3CE)) return c - 63;
    return c;
  }
  if (In(c, 0x430, 0x44F)) return c - 32;
  if (In(c, 0x450, 0x45F)) return c - 80;
  return c;
}

char32_t ToLowerInvariant(char32_t c) noexcept {
  if (c < 0x80) return In(c, 'A', 'Z') ? c + 32 : c;
  if (c < 0x100) return In(c, 0xC0, 0xDE) && c != 0xD7 ? c + 32 : c;
  if (c <= 0x17F) {
    if (c == 0x178) return 0xFF;
    if (In(c, 0x100, 0x12F) || In(c, 0x132, 0x137) || In(c, 0x14A, 0x177)) return (c & 1) ? c : c + 1;
    if (In(c, 0x139, 0x148) || In(c, 0x179, 0x17E)) return (c & 1) ? c + 1 : c;
    return c;
  }
  if (In(c, 0x386, 0x3AB)) {
    if (In(c, 0x391, 0x3A1) || In(c, 0x3A3, 0x3AB)) return c + 32;
    if (c == 0x386) return 0x3AC;
    if (In(c, 0x388, 0x38A)) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (In(c, 0x38E, 0x38F)) return c + 63;
    return c;
  }
  if (In(c, 0x410, 0x42F)) return c + 32;
  if (In(c, 0x400, 0x40F)) return c + 80;
  return c;
}

namespace {

template <char32_t (*Map)(char32_t) noexcept>
std::string MapText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    unsigned char b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) {  // fast path
      out.push_back(static_cast<char>(Map(b)));
      ++pos;
      continue;
    }
    // DecodeNext has to move pos itself, as this branch does not; otherwise the loop would not
    // end.
    AppendUtf8(out, Map(DecodeNext(text, pos)));
  }
  return out;
}

}  // namespace

// The template parameter's type picks the char32_t overload among those with this name.
std::string ToUpperInvariant(std::string_view text) { return MapText<ToUpperInvariant>(text); }
std::string ToLowerInvariant(std::string_view text) { return MapText<ToLowerInvariant>(text); }

std::u16string ToUpperInvariant(std::u16string_view text) {
  std::u16string out(text);
  // Mapped values stay below U+10000, so the cast back loses nothing and the length is kept.
  for (char16_t& u : out) u = static_cast<char16_t>(ToUpperInvariant(static_cast<char32_t>(u)));
  return out;
}

bool IsWhiteSpace(char32_t c) noexcept {
  return In(c, 9, 13) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || In(c, 0x2000, 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace eng::text
