/*
 * Converts between UTF-8 and UTF-16 and answers questions about UTF-16 positions straight from
 * UTF-8 bytes. Reading goes through DecodeNext, which moves the caller's position forward by at
 * least one byte, so the loops around it end on malformed input too. Writing goes through
 * AppendUtf8, with surrogate pairs joined beforehand.
 */
#include "engine/text/Utf.h"

namespace eng::text {

// The first byte fixes the length and the range of the second byte; each further byte adds six
// bits. E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
char32_t DecodeNext(std::string_view s, size_t& pos) noexcept {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  size_t need;
  char32_t cp;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  // C0 and C1 are left out because they could only begin overlong forms of ASCII; they take the
  // last branch, as do stray continuation bytes.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms; 0xED A0..BF (surrogates) allowed as WTF-8
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
    // Below 0x90 the character would fit in three bytes; after F4, a second byte above 0x8F would
    // pass U+10FFFF.
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    ++pos;
    return kReplacement;
  }
  size_t i = pos + 1;
  for (size_t k = 0; k < need; ++k, ++i) {
    if (i >= s.size()) {
      pos = i;
      return kReplacement;
    }
    const auto b = static_cast<unsigned char>(s[i]);
    const unsigned char min = k == 0 ? lo : 0x80;
    const unsigned char max = k == 0 ? hi : 0xBF;
    // The offending byte is left for the next call: E2 82 41 gives one U+FFFD and then "A".
    if (b < min || b > max) {
      pos = i;  // the maximal invalid run ends before this byte
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  pos = i;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp <= 0x10FFFF) {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    // This recurses only once, since the replacement takes the three-byte branch.
    AppendUtf8(out, kReplacement);
  }
}

void AppendUtf16AsUtf8(std::string& out, std::u16string_view u) {
  for (size_t i = 0; i < u.size(); ++i) {
    char32_t c = u[i];
    if (IsHighSurrogate(c) && i + 1 < u.size() && IsLowSurrogate(u[i + 1])) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
      ++i;
    }
    AppendUtf8(out, c);
  }
}

std::u16string ToUtf16(std::string_view s) {
  std::u16string out;
  // The byte count is enough room: no sequence gives more units than it has bytes, and four bytes
  // give two.
  out.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) {
    char32_t cp = DecodeNext(s, pos);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string ToUtf8(std::u16string_view u) {
  std::string out;
  out.reserve(u.size());
  AppendUtf16AsUtf8(out, u);
  return out;
}

size_t Utf16Length(std::string_view s) noexcept {
  size_t n = 0, pos = 0;
  while (pos < s.size()) n += DecodeNext(s, pos) >= 0x10000 ? 2 : 1;
  return n;
}

std::string Utf16Substring(std::string_view utf8, size_t start, size_t length) {
  std::u16string u = ToUtf16(utf8);
  // Without this test a start beyond the end would make substr throw; a length that is too large
  // is simply cut.
  if (start >= u.size()) return {};
  return ToUtf8(std::u16string_view(u).substr(start, length));
}

char16_t Utf16At(std::string_view utf8, size_t index) {
  // n is the unit index of the code point being decoded; one beyond U+FFFF covers n and n + 1.
  size_t n = 0, pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = DecodeNext(utf8, pos);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      if (n == index) return static_cast<char16_t>(0xD800 + (cp >> 10));
      if (n + 1 == index) return static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      n += 2;
    } else {
      if (n == index) return static_cast<char16_t>(cp);
      ++n;
    }
  }
  return 0;
}

}  // namespace eng::text
