#pragma once
// A character source that yields one UTF-16 unit per Read (-1 at the end). Sources decode in
// blocks into a buffer that Read drains inline, so the lexer pays no virtual call per character.
#include <cstddef>

namespace vexa {

class TextReader {
 public:
  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  virtual ~TextReader() = default;

  // The next UTF-16 unit, or -1 once the text is exhausted.
  int Read() {
    if (next_ != end_) return *next_++;
    return Underflow();
  }
  // Units decoded and not yet read, for bulk scans; Skip consumes them.
  [[nodiscard]] const char16_t* BufferedBegin() const noexcept { return next_; }
  [[nodiscard]] const char16_t* BufferedEnd() const noexcept { return end_; }
  void Skip(const char16_t* to) noexcept { next_ = to; }
  // Releases the underlying text; Read gives -1 afterwards.
  virtual void Close() { next_ = end_ = nullptr; }

 protected:
  // Refills the buffer (SetBuffer) and returns its first unit consumed, or -1 at the end.
  virtual int Underflow() = 0;
  void SetBuffer(const char16_t* begin, const char16_t* end) {
    next_ = begin;
    end_ = end;
  }

 private:
  const char16_t* next_ = nullptr;
  const char16_t* end_ = nullptr;
};

}  // namespace vexa
