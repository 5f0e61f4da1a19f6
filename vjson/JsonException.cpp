/*
 * Turns a parser token, a character code or a plain message into the text of a JsonException,
 * along with an optional inner exception. Two local helpers build the sentence first, because the
 * base class needs it before any member exists.
 */
#include "vjson/JsonException.h"

#include <string>

#include "engine/text/Utf.h"

namespace vexa {
namespace {

std::string TokenMessage(ParserToken token) {
  return std::string("Invalid token '") + ParserTokenName(static_cast<int32_t>(token)) + "' in input string";
}

std::string CharMessage(int c) {
  std::string text = "Invalid character '";
  // A negative code is replaced before the cast, since -1 as char32_t would be 0xFFFFFFFF, beyond
  // the last code point.
  eng::text::AppendUtf8(text, c < 0 ? char32_t{0xFFFF} : static_cast<char32_t>(c));
  text += "' in input string";
  return text;
}

}  // namespace

std::string ParserTokenName(int32_t symbol) {
  static const char* const kNames[] = {"None",      "Number",   "True",  "False",      "Null",
                                       "CharSeq",   "Char",     "Text",  "Object",     "ObjectPrime",
                                       "Pair",      "PairRest", "Array", "ArrayPrime", "Value",
                                       "ValueRest", "String",   "End",   "Epsilon"};
  constexpr int32_t first = static_cast<int32_t>(ParserToken::None);
  constexpr int32_t last = static_cast<int32_t>(ParserToken::Epsilon);
  // kNames follows the enum's order, as the distance from None is the index; a number outside
  // None..Epsilon comes back as its decimal digits.
  if (symbol >= first && symbol <= last) return kNames[symbol - first];
  return std::to_string(symbol);
}

JsonException::JsonException() : eng::Exception("Exception of type 'VJson.JsonException' was thrown.") {}

JsonException::JsonException(std::string message, std::exception_ptr inner)
    : eng::Exception(std::move(message)), inner_(std::move(inner)) {}

JsonException::JsonException(ParserToken token, std::exception_ptr inner)
    : eng::Exception(TokenMessage(token)), inner_(std::move(inner)) {}

JsonException::JsonException(int c, std::exception_ptr inner)
    : eng::Exception(CharMessage(c)), inner_(std::move(inner)) {}

}  // namespace vexa
