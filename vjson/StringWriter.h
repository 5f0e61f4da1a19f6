#pragma once
// A sink that appends to a text buffer: its own, or the caller's (which must outlive it).
#include <string>

#include "vjson/TextWriter.h"

namespace vexa {

class StringWriter : public TextWriter {
 public:
  StringWriter() : buffer_(&own_) {}
  explicit StringWriter(std::string& buffer) : buffer_(&buffer) {}

  void Write(std::string_view text) override { buffer_->append(text); }
  void Write(char c) override { buffer_->push_back(c); }

  [[nodiscard]] std::string& GetStringBuilder() noexcept { return *buffer_; }
  [[nodiscard]] std::string ToString() const { return *buffer_; }

 private:
  std::string own_;
  std::string* buffer_;
};

}  // namespace vexa
