#pragma once
// The writer's string escaping, shared by JsonWriter and JsonTokenizer (internal to vjson).
// Runs of plain units (0x20..0x7E but the quote and the backslash) go out as one piece; every
// other UTF-16 unit is escaped, non-ASCII units as \u with upper-case hex (a character beyond the
// BMP as its two surrogates; malformed UTF-8 as \uFFFD).
#include <string_view>

#include "engine/text/Utf.h"

namespace vexa::detail {

inline void HexUnit(char32_t unit, char* esc) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  esc[0] = '\\';
  esc[1] = 'u';
  esc[2] = kDigits[(unit >> 12) & 0xF];
  esc[3] = kDigits[(unit >> 8) & 0xF];
  esc[4] = kDigits[(unit >> 4) & 0xF];
  esc[5] = kDigits[unit & 0xF];
}

template <typename Emit>
void EscapeJsonUnits(std::string_view str, Emit&& emit) {
  size_t start = 0;
  size_t i = 0;
  const size_t n = str.size();
  char esc[6];
  while (i < n) {
    const auto b = static_cast<unsigned char>(str[i]);
    if (b >= 0x20 && b <= 0x7E && b != '"' && b != '\\') {
      ++i;
      continue;
    }
    if (i > start) emit(str.substr(start, i - start));
    if (b < 0x80) {
      ++i;
      switch (b) {
        case 0x08:
          emit(std::string_view("\\b"));
          break;
        case 0x09:
          emit(std::string_view("\\t"));
          break;
        case 0x0A:
          emit(std::string_view("\\n"));
          break;
        case 0x0C:
          emit(std::string_view("\\f"));
          break;
        case 0x0D:
          emit(std::string_view("\\r"));
          break;
        case '"':
          emit(std::string_view("\\\""));
          break;
        case '\\':
          emit(std::string_view("\\\\"));
          break;
        default:
          HexUnit(b, esc);
          emit(std::string_view(esc, 6));
          break;
      }
    } else {
      char32_t cp = eng::text::DecodeNext(str, i);
      if (cp >= 0x10000) {
        cp -= 0x10000;
        HexUnit(0xD800 + (cp >> 10), esc);
        emit(std::string_view(esc, 6));
        cp = 0xDC00 + (cp & 0x3FF);
      }
      HexUnit(cp, esc);
      emit(std::string_view(esc, 6));
    }
    start = i;
  }
  if (n > start) emit(str.substr(start, n - start));
}

}  // namespace vexa::detail
