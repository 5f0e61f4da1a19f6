#include "vjson/StringReader.h"

#include <algorithm>

#include "engine/text/Utf.h"

namespace vexa {

void StringReader::Close() {
  TextReader::Close();
  closed_ = true;
  text_.clear();
  text_.shrink_to_fit();
  pos_ = 0;
}

int StringReader::Underflow() {
  if (closed_ || pos_ >= text_.size()) return -1;
  size_t n = 0;
  const size_t size = text_.size();
  const char* data = text_.data();
  while (n < kBlock && pos_ < size) {
    // ASCII runs: one unit per byte.
    size_t run = std::min(kBlock - n, size - pos_);
    size_t k = 0;
    while (k < run && static_cast<unsigned char>(data[pos_ + k]) < 0x80) {
      block_[n + k] = static_cast<char16_t>(data[pos_ + k]);
      ++k;
    }
    n += k;
    pos_ += k;
    if (n >= kBlock || pos_ >= size) break;
    const auto b = static_cast<unsigned char>(text_[pos_]);
    if (b < 0x80) {
      block_[n++] = b;
      ++pos_;
      continue;
    }
    char32_t cp = eng::text::DecodeNext(text_, pos_);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      block_[n++] = static_cast<char16_t>(0xD800 + (cp >> 10));
      block_[n++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      block_[n++] = static_cast<char16_t>(cp);
    }
  }
  SetBuffer(block_ + 1, block_ + n);
  return block_[0];
}

}  // namespace vexa
