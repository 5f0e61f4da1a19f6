#pragma once
// Quoted text (JSON strings) scanned in place: how far the UTF-8 stays well-formed (each character
// in its shortest form, no surrogate code point, nothing beyond U+10FFFF), so that readers take
// such runs as they stand instead of decoding and encoding them again, and the escapes between.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/text/Utf.h"

namespace eng::text {

// Bytes of the well-formed character beyond ASCII at p (p < end), or 0 when the bytes there are
// no such character.
inline size_t WellFormedLength(const unsigned char* p, const unsigned char* end) noexcept {
  const unsigned char b0 = p[0];
  size_t need;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (static_cast<size_t>(end - p) <= need) return 0;
  if (p[1] < lo || p[1] > hi) return 0;
  for (size_t k = 2; k <= need; ++k)
    if ((p[k] & 0xC0) != 0x80) return 0;
  return need + 1;
}

// The bytes of the eight in `w` that are `quote`, a backslash or beyond ASCII, each flagged in its
// high bit. With the first byte in the lowest, the lowest flag marks the first such byte (a
// borrow only flags bytes above a true one).
inline uint64_t RunStops(uint64_t w, char quote) noexcept {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  const uint64_t quotes = kOnes * static_cast<unsigned char>(quote);
  const uint64_t backslashes = kOnes * static_cast<unsigned char>('\\');
  auto hasZeroByte = [](uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  return (w & kHighs) | hasZeroByte(w ^ quotes) | hasZeroByte(w ^ backslashes);
}

// The end of the well-formed text from `from` that holds neither `quote` nor a backslash: the
// first such byte, the first malformed byte, or `to`.
inline const char* QuotedRunEnd(const char* from, const char* to, char quote) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(from);
  const auto* end = reinterpret_cast<const unsigned char*>(to);
  while (p != end) {
    // Eight bytes at a time while none of them is the quote, a backslash or beyond ASCII.
    while (end - p >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      const uint64_t stops = RunStops(w, quote);
      if (stops == 0) {
        p += 8;
        continue;
      }
      if constexpr (std::endian::native == std::endian::little) p += std::countr_zero(stops) / 8;
      break;
    }
    if (p == end) break;
    const unsigned char b = *p;
    if (b < 0x80) {
      if (b == static_cast<unsigned char>(quote) || b == '\\') break;
      ++p;
      continue;
    }
    const size_t n = WellFormedLength(p, end);
    if (n == 0) break;
    p += n;
  }
  return reinterpret_cast<const char*>(p);
}

// A short run at once: the `quote` that ends the run from `from` within its first eight bytes (all
// before `to`); null when the run goes on past them or stops at anything else, or fewer bytes are
// left (QuotedRunEnd tells then).
inline const char* ShortQuotedRunEnd(const char* from, const char* to, char quote) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    if (to - from < 8) return nullptr;
    uint64_t w;
    std::memcpy(&w, from, 8);
    const uint64_t stops = RunStops(w, quote);
    if (stops == 0) return nullptr;
    const char* p = from + std::countr_zero(stops) / 8;
    return *p == quote ? p : nullptr;
  } else {
    return nullptr;
  }
}

// The value of a hexadecimal digit, or -1.
inline int HexDigitValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Appends the character of the escape whose letter is at p (just after the backslash) and moves
// p past it: \" \\ \/ \b \f \n \r \t, \' when `singleQuote`, and \u with four hexadecimal
// digits, a surrogate only as a high half directly followed by the escape of its low half (one
// character). False for anything else, p then anywhere within the escape.
inline bool AppendEscape(const char*& p, const char* end, std::string& out, bool singleQuote) {
  auto unit = [&p, end](uint32_t& u) {
    if (end - p < 4) return false;
    u = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = HexDigitValue(p[i]);
      if (h < 0) return false;
      u = u << 4 | static_cast<uint32_t>(h);
    }
    p += 4;
    return true;
  };
  if (p == end) return false;
  const char c = *p++;
  switch (c) {
    case '\'':
      if (!singleQuote) return false;
      out += c;
      return true;
    case '"':
    case '/':
    case '\\':
      out += c;
      return true;
    case 'b':
      out += '\b';
      return true;
    case 'f':
      out += '\f';
      return true;
    case 'n':
      out += '\n';
      return true;
    case 'r':
      out += '\r';
      return true;
    case 't':
      out += '\t';
      return true;
    case 'u': {
      uint32_t u = 0;
      if (!unit(u)) return false;
      if (u >= 0xDC00 && u <= 0xDFFF) return false;
      if (u >= 0xD800 && u <= 0xDBFF) {
        uint32_t low = 0;
        if (end - p < 2 || p[0] != '\\' || p[1] != 'u') return false;
        p += 2;
        if (!unit(low) || low < 0xDC00 || low > 0xDFFF) return false;
        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
      }
      AppendUtf8(out, u);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace eng::text
