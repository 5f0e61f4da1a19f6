#pragma once
// Compact JSON of the core module: reads JSON text into plain nested values and writes such
// values back without type metadata. Numbers use the "en-US" format whatever the current culture.
//
// Read values (in eng::Box): an object is an eng::Dictionary<std::string, eng::Box> (a repeated
// name keeps the last value), an array a std::vector<eng::Box>, a number without "." an int64_t,
// one with "." a double, a string a std::string, true / false a bool, null none.
//
// Doubles are written with the shortest digits that read back to the same value, always with a
// "." (1.0E+16, -0.0, 2.0), floats in the general 7-digit form (with a "." in an exponent
// form), NaN and the infinities as the strings "NaN", "Infinity", "-Infinity": whatever is
// written reads back without error.
//
// Structural errors do not raise: the innermost object or array where the text goes wrong becomes
// none. A number word that does not convert (eng::FormatError, eng::Overflow), a malformed \u
// escape (eng::FormatError) and nesting deeper than 64 levels (eng::FormatError) raise.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/meta/Box.h"

namespace vexa::MiniJSON {

class Json {
 public:
  Json() = delete;

  static constexpr int kMaxDepth = 64;

  // None for an absent text; else the first value of the text (what follows it is ignored).
  [[nodiscard]] static eng::Box Deserialize(const std::optional<std::string>& json);
  // The compact text of a value: none, strings, bools, lists, dictionaries (keys by their text),
  // characters and numbers as JSON, any other value as a JSON string of its text form.
  [[nodiscard]] static std::string Serialize(const eng::Box& obj);
  [[nodiscard]] static std::string Serialize(eng::meta::ObjectRef value);

  class Parser;
  class Serializer;
};

class Json::Parser {
 public:
  enum class TOKEN : int32_t {
    NONE = 0,
    CURLY_OPEN = 1,
    CURLY_CLOSE = 2,
    SQUARED_OPEN = 3,
    SQUARED_CLOSE = 4,
    COLON = 5,
    COMMA = 6,
    STRING = 7,
    NUMBER = 8,
    TRUE = 9,
    FALSE = 10,
    NULL_ = 11,  // NULL is a macro
  };

  static constexpr std::u16string_view WhiteSpace = u" \t\n\r";
  static constexpr std::u16string_view WordBreak = u" \t\n\r{}[],:\"";

  [[nodiscard]] static eng::Box Parse(std::string_view json);

 private:
  explicit Parser(std::string_view json);
  eng::Box ParseValue();
  eng::Box ParseByToken(TOKEN token);
  eng::Box ParseObject();
  eng::Box ParseArray();
  std::string ParseString();
  eng::Box ParseNumber();
  void EatWhitespace();
  TOKEN NextToken();
  std::u16string NextWord();
  [[nodiscard]] int Peek() const { return pos_ < json_.size() ? json_[pos_] : -1; }
  int Read() { return pos_ < json_.size() ? json_[pos_++] : -1; }

  std::u16string json_;
  size_t pos_ = 0;
  int depth_ = 0;
};

class Json::Serializer {
 public:
  [[nodiscard]] static std::string Serialize(eng::meta::ObjectRef value);

 private:
  void SerializeValue(const void* value, const eng::meta::TypeInfo* type, int depth);
  void SerializeString(std::string_view str);
  void SerializeOther(const void* value, const eng::meta::TypeInfo& type);

  std::string builder;
};

}  // namespace vexa::MiniJSON
