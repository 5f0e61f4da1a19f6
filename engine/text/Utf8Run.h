#pragma once
// Scanning UTF-8 text in place: how far it stays well-formed (each character in its shortest
// form, no surrogate code point, nothing beyond U+10FFFF), so that readers can take such runs as
// they stand instead of decoding and encoding them again.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// The end of the well-formed text from `from` that holds neither `quote` nor a backslash: the
// first such byte, the first malformed byte, or `to`.
inline const char* QuotedRunEnd(const char* from, const char* to, char quote) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(from);
  const auto* end = reinterpret_cast<const unsigned char*>(to);
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  const uint64_t quotes = kOnes * static_cast<unsigned char>(quote);
  const uint64_t backslashes = kOnes * static_cast<unsigned char>('\\');
  auto hasZeroByte = [](uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  while (p != end) {
    // Eight bytes at a time while none of them is the quote, a backslash or beyond ASCII.
    while (end - p >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      const uint64_t stops = (w & kHighs) | hasZeroByte(w ^ quotes) | hasZeroByte(w ^ backslashes);
      if (stops == 0) {
        p += 8;
        continue;
      }
      // The lowest flag marks the first such byte (a borrow only flags bytes above a true one).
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

}  // namespace eng::text
