#pragma once
// A character sink for UTF-8 text.
#include <string_view>

namespace vexa {

class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  virtual ~TextWriter() = default;

  virtual void Write(std::string_view text) = 0;
  virtual void Write(char c) { Write(std::string_view(&c, 1)); }
  virtual void Flush() {}
};

}  // namespace vexa
