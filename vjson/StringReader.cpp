#include "vjson/StringReader.h"

#include <string_view>

#include "engine/text/Utf.h"

namespace vexa {

StringReader::StringReader(std::string text) : text_(std::move(text)) {
  SetUtf8(text_.data(), text_.data() + text_.size());
}

// The text itself stays until the reader goes: a lexer's last token may still show it in place.
void StringReader::Close() { TextReader::Close(); }

// One character at a time, so the bytes shown stay exactly those not yet read.
int StringReader::Underflow() {
  const char* p = Utf8Begin();
  const char* end = Utf8End();
  if (p == end) return -1;
  const auto b = static_cast<unsigned char>(*p);
  if (b < 0x80) {
    SkipUtf8(p + 1);
    return b;
  }
  size_t pos = 0;
  char32_t cp = eng::text::DecodeNext(std::string_view(p, static_cast<size_t>(end - p)), pos);
  SkipUtf8(p + pos);
  if (cp < 0x10000) return static_cast<int>(cp);
  cp -= 0x10000;
  low_ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  SetBuffer(&low_, &low_ + 1);
  return static_cast<int>(0xD800 + (cp >> 10));
}

}  // namespace vexa
