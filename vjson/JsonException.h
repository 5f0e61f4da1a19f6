#pragma once
// The one error of the JSON library: raised by the reader, the lexer, the writer, the data tree
// and the mapper.
#include <exception>
#include <string>

#include "engine/core/Exceptions.h"
#include "vjson/ParserToken.h"

namespace vexa {

class JsonException : public eng::Exception {
 public:
  JsonException();
  explicit JsonException(std::string message, std::exception_ptr inner = nullptr);
  // "Invalid token '{0}' in input string"
  explicit JsonException(ParserToken token, std::exception_ptr inner = nullptr);
  // "Invalid character '{0}' in input string"; c is a code point (a UTF-16 unit or a whole
  // character), -1 (the end of input) shows as U+FFFF.
  explicit JsonException(int c, std::exception_ptr inner = nullptr);

  [[nodiscard]] const std::exception_ptr& InnerException() const noexcept { return inner_; }
  [[nodiscard]] const char* TypeName() const noexcept override { return "VJson.JsonException"; }

 private:
  std::exception_ptr inner_;
};

}  // namespace vexa
