#pragma once
// A character source that yields one UTF-16 unit per Read (-1 at the end). A source over UTF-8
// text in memory also shows its unread bytes, so the lexer scans them in place instead of
// decoding them unit by unit; units decoded by Read and not yet taken come first.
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
  // Units decoded and not yet read.
  [[nodiscard]] bool HasPendingUnits() const noexcept { return next_ != end_; }
  // The unread UTF-8 bytes after the pending units; both null for a source that has none to show.
  // SkipUtf8 consumes them up to `to`.
  [[nodiscard]] const char* Utf8Begin() const noexcept { return utf8_next_; }
  [[nodiscard]] const char* Utf8End() const noexcept { return utf8_end_; }
  void SkipUtf8(const char* to) noexcept { utf8_next_ = to; }
  // Ends the text: Read gives -1 afterwards.
  virtual void Close() {
    next_ = end_ = nullptr;
    utf8_next_ = utf8_end_ = nullptr;
  }

 protected:
  // Refills the units (SetBuffer) and returns the first one consumed, or -1 at the end.
  virtual int Underflow() = 0;
  void SetBuffer(const char16_t* begin, const char16_t* end) {
    next_ = begin;
    end_ = end;
  }
  void SetUtf8(const char* begin, const char* end) {
    utf8_next_ = begin;
    utf8_end_ = end;
  }

 private:
  const char16_t* next_ = nullptr;
  const char16_t* end_ = nullptr;
  const char* utf8_next_ = nullptr;
  const char* utf8_end_ = nullptr;
};

}  // namespace vexa
