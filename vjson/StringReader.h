#pragma once
// Reads UTF-8 text as UTF-16 units: malformed bytes come out as U+FFFD, three-byte surrogate
// forms as lone surrogates (see engine/text/Utf.h). The lexer scans the bytes in place.
#include <string>

#include "vjson/TextReader.h"

namespace vexa {

class StringReader : public TextReader {
 public:
  explicit StringReader(std::string text);
  void Close() override;

 protected:
  int Underflow() override;

 private:
  std::string text_;
  char16_t low_ = 0;  // the second unit of a character beyond U+FFFF
};

}  // namespace vexa
