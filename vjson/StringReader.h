#pragma once
// Reads UTF-8 text as UTF-16 units: malformed bytes come out as U+FFFD, three-byte surrogate
// forms as lone surrogates (see engine/text/Utf.h).
#include <string>

#include "vjson/TextReader.h"

namespace vexa {

class StringReader : public TextReader {
 public:
  explicit StringReader(std::string text) : text_(std::move(text)) {}
  void Close() override;

 protected:
  int Underflow() override;

 private:
  static constexpr size_t kBlock = 1024;
  std::string text_;
  size_t pos_ = 0;
  bool closed_ = false;
  char16_t block_[kBlock + 1] = {};  // one spare unit for a surrogate pair at the block's end
};

}  // namespace vexa
