/*
 * Reads JSON text into boxed values and writes reflected values as JSON text. The parser goes
 * through UTF-16 units with one cursor: NextToken classifies what comes next, ParseByToken picks
 * the method for it, and objects and arrays recurse through these two. Damaged structure mostly
 * yields an empty box, while bad hex digits and too deep nesting raise eng::FormatError. The
 * serializer walks a value by its TypeInfo, appending to one builder, and shapes doubles so that
 * they read back as doubles.
 */
#include "core/Json.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "core/Extensions/DictionaryExtension.h"
#include "engine/containers/Dictionary.h"
#include "engine/core/Exceptions.h"
#include "engine/meta/TypeInfo.h"
#include "engine/text/Culture.h"
#include "engine/text/Format.h"
#include "engine/text/NumberParse.h"
#include "engine/text/Utf.h"

namespace vexa::MiniJSON {
namespace {

using eng::meta::Kind;
using eng::meta::TypeInfo;
using Object = eng::Dictionary<std::string, eng::Box>;
using Array = std::vector<eng::Box>;

// A fixed culture keeps the decimal point a "." whatever the user's settings, on reading and
// writing alike.
const eng::Culture& NumberFormat() {
  static const eng::Culture& culture = eng::Culture::Get("en-US");
  return culture;
}

// A number text the reader takes as a double: a "." in the mantissa, since a number without
// one is read as a 64-bit integer ("1E+16" would not read at all).
std::string WithPoint(std::string text) {
  // Without an exponent e is npos, and the mantissa is the whole text. "1E+16" becomes "1.0E+16",
  // while "1.5E+16" is left alone.
  const size_t e = text.find_first_of("eE");
  const std::string_view mantissa = std::string_view(text).substr(0, e);
  if (mantissa.find('.') == std::string_view::npos)
    text.insert(e == std::string::npos ? text.size() : e, ".0");
  return text;
}

// JSON has no non-finite numbers: they are written as strings, which read back without error.
const char* NonFiniteText(double d) {
  // NaN has to be tested first: it compares false with 0 and would come out as "-Infinity".
  if (std::isnan(d)) return "\"NaN\"";
  return d > 0 ? "\"Infinity\"" : "\"-Infinity\"";
}

// The shortest digits that read back to the same double (-0 included), laid out as the general
// format lays out 15 digits: plain from 1E-05 up to below 1E+15, else with an upper-case "E".
std::string DoubleText(double d) {
  if (!std::isfinite(d)) return NonFiniteText(d);
  // The shortest scientific form of a double is far below 64 characters, so the conversion cannot
  // run out of room.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));  // "-1.2345e+02"
  const size_t e = sci.find('e');
  std::string digits;
  for (char ch : sci.substr(0, e))
    if (ch >= '0' && ch <= '9') digits += ch;
  int exponent = 0;
  // from_chars accepts a leading "-" but not a "+", so the plus sign is stepped over.
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
  // The sign is taken from the text, not from a comparison with 0, which would lose it for -0:
  // "-0e+00" ends as "-0.0".
  std::string text = sci[0] == '-' ? "-" : "";
  if (exponent >= -5 && exponent < 15) {
    // The point goes after exponent + 1 digits. 123.45 has digits "12345" and exponent 2, giving
    // "123" and "45"; 100 has the single digit "1", is padded to "100" and gets ".0" so that it
    // reads back as a double.
    if (exponent >= 0) {
      if (digits.size() < static_cast<size_t>(exponent) + 1)
        digits.append(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
      text += digits.substr(0, static_cast<size_t>(exponent) + 1);
      const std::string fraction = digits.substr(static_cast<size_t>(exponent) + 1);
      text += "." + (fraction.empty() ? std::string("0") : fraction);
    } else {
      // 0.00012 has digits "12" and exponent -4, so three zeros follow the point before the
      // digits.
      text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return text;
  }
  text += digits.substr(0, 1) + "." + (digits.size() > 1 ? digits.substr(1) : std::string("0"));
  const std::string_view exp = sci.substr(e + 1);  // "+16", "-11"
  text += "E";
  text += exp;
  return text;
}

[[noreturn]] void TooDeep() {
  throw eng::FormatError("JSON nesting is deeper than " + std::to_string(Json::kMaxDepth) + " levels.");
}

int HexDigit(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Absent text gives an empty box, the same result as the text "null", so a caller cannot tell the
// two apart.
eng::Box Json::Deserialize(const std::optional<std::string>& json) {
  if (!json) return eng::Box();
  return Parser::Parse(*json);
}

std::string Json::Serialize(const eng::Box& obj) {
  // ObjectRef holds a non-const pointer, hence the cast; SerializeValue takes it as const again.
  return Serializer::Serialize({const_cast<void*>(obj.Data()), obj.Type()});
}

std::string Json::Serialize(eng::meta::ObjectRef value) { return Serializer::Serialize(value); }

// --- reading ---

Json::Parser::Parser(std::string_view json) : json_(eng::text::ToUtf16(json)) {}

// Reads a single value from the start of the text; whatever follows that value is not looked at.
eng::Box Json::Parser::Parse(std::string_view json) {
  Parser parser(json);
  return parser.ParseValue();
}

void Json::Parser::EatWhitespace() {
  while (Peek() >= 0 && WhiteSpace.find(static_cast<char16_t>(Peek())) != std::u16string_view::npos) ++pos_;
}

// Consumes the word but leaves the break character unread, so the next NextToken sees it.
std::u16string Json::Parser::NextWord() {
  std::u16string word;
  while (Peek() >= 0 && WordBreak.find(static_cast<char16_t>(Peek())) == std::u16string_view::npos)
    word.push_back(static_cast<char16_t>(Read()));
  return word;
}

// What is consumed depends on the token, and callers rely on it. Closing brackets, commas and
// words are already passed on return; opening brackets, quotes, colons and the first character of
// a number are still under the cursor, for the method that handles them. NONE stands both for the
// end of the text and for an unknown word.
Json::Parser::TOKEN Json::Parser::NextToken() {
  EatWhitespace();
  const int c = Peek();
  if (c < 0) return TOKEN::NONE;
  switch (c) {
    case '{':
      return TOKEN::CURLY_OPEN;
    case '}':
      ++pos_;
      return TOKEN::CURLY_CLOSE;
    case '[':
      return TOKEN::SQUARED_OPEN;
    case ']':
      ++pos_;
      return TOKEN::SQUARED_CLOSE;
    case ',':
      ++pos_;
      return TOKEN::COMMA;
    case '"':
      return TOKEN::STRING;
    case ':':
      return TOKEN::COLON;
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      return TOKEN::NUMBER;
    default:
      break;
  }
  const std::u16string word = NextWord();
  if (word == u"false") return TOKEN::FALSE;
  if (word == u"true") return TOKEN::TRUE;
  if (word == u"null") return TOKEN::NULL_;
  return TOKEN::NONE;
}

eng::Box Json::Parser::ParseValue() { return ParseByToken(NextToken()); }

// Expects the token NextToken has just returned, with the cursor untouched since. Null and the
// tokens that start no value give an empty box.
eng::Box Json::Parser::ParseByToken(TOKEN token) {
  switch (token) {
    case TOKEN::STRING:
      return eng::Box(ParseString());
    case TOKEN::NUMBER:
      return ParseNumber();
    case TOKEN::CURLY_OPEN:
      return ParseObject();
    case TOKEN::SQUARED_OPEN:
      return ParseArray();
    case TOKEN::TRUE:
      return eng::Box(true);
    case TOKEN::FALSE:
      return eng::Box(false);
    default:
      return eng::Box();
  }
}

// Commas are simply skipped, so a trailing or doubled one is accepted. If the text ends before the
// closing brace, the members read so far are dropped and an empty box is returned. Each return
// gives its level back, so the limit counts nesting and not the number of objects.
eng::Box Json::Parser::ParseObject() {
  if (++depth_ > kMaxDepth) TooDeep();
  Object table;
  ++pos_;  // {
  for (;;) {
    switch (NextToken()) {
      case TOKEN::NONE:
        --depth_;
        return eng::Box();
      case TOKEN::COMMA:
        continue;
      case TOKEN::CURLY_CLOSE:
        --depth_;
        return eng::Box(std::move(table));
      default: {
        std::string name = ParseString();
        if (NextToken() != TOKEN::COLON) {
          --depth_;
          return eng::Box();
        }
        ++pos_;  // :
        table.Set(name, ParseValue());
      }
    }
  }
}

eng::Box Json::Parser::ParseArray() {
  if (++depth_ > kMaxDepth) TooDeep();
  Array array;
  ++pos_;  // [
  for (;;) {
    // The token is kept and handed to ParseByToken, since calling ParseValue would fetch another
    // one. In [true,1] the word true is already consumed here, and a second fetch would lose it.
    const TOKEN token = NextToken();
    switch (token) {
      case TOKEN::NONE:
        --depth_;
        return eng::Box();
      case TOKEN::COLON:
        // No value takes a colon: the array is damaged here (reading on would never end).
        ++pos_;
        --depth_;
        return eng::Box();
      case TOKEN::COMMA:
        continue;
      case TOKEN::SQUARED_CLOSE:
        --depth_;
        return eng::Box(std::move(array));
      default:
        // A null becomes an empty box and still takes a place, so later elements keep their
        // indexes.
        array.push_back(ParseByToken(token));
    }
  }
}

std::string Json::Parser::ParseString() {
  std::u16string s;
  ++pos_;  // the opening quote
  for (;;) {
    // Text that ends before the closing quote is no error: what was read so far is the string.
    if (Peek() < 0) break;
    const int c = Read();
    if (c == '"') break;
    if (c != '\\') {
      s.push_back(static_cast<char16_t>(c));
      continue;
    }
    if (Peek() < 0) break;
    const int e = Read();
    switch (e) {
      case '"':
      case '\\':
      case '/':
        s.push_back(static_cast<char16_t>(e));
        break;
      case 'b':
        s.push_back(u'\b');
        break;
      case 'f':
        s.push_back(u'\f');
        break;
      case 'n':
        s.push_back(u'\n');
        break;
      case 'r':
        s.push_back(u'\r');
        break;
      case 't':
        s.push_back(u'\t');
        break;
      case 'u': {
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
          const int d = HexDigit(Read());
          if (d < 0) throw eng::FormatError("Could not find any recognizable digits.");
          unit = unit * 16 + d;
        }
        s.push_back(static_cast<char16_t>(unit));
        break;
      }
      default:
        break;  // any other escaped character is dropped
    }
  }
  return eng::text::ToUtf8(s);
}

eng::Box Json::Parser::ParseNumber() {
  const std::string number = eng::text::ToUtf8(NextWord());
  // The point alone decides the type: "3" is boxed as a 64-bit integer, "3.0" as a double.
  if (number.find('.') == std::string::npos)
    return eng::Box(eng::text::ParseInt64(number, eng::text::NumberStyles::Integer, NumberFormat()));
  return eng::Box(eng::text::ParseDouble(number, eng::text::NumberStyles::FloatAndThousands, NumberFormat()));
}

// --- writing ---

std::string Json::Serializer::Serialize(eng::meta::ObjectRef value) {
  Serializer instance;
  instance.SerializeValue(value.data, value.type, 0);
  // The builder is a member, not a local variable, so without the move the whole text would be
  // copied.
  return std::move(instance.builder);
}

void Json::Serializer::SerializeValue(const void* value, const TypeInfo* type, int depth) {
  // Holders (a box, an optional, a shared pointer) stand for what they hold.
  while (
      type != nullptr && value != nullptr &&
      (type->kind() == Kind::Object || type->kind() == Kind::Nullable || type->kind() == Kind::Reference)) {
    void* holder = const_cast<void*>(value);
    // An empty holder is written as null, whatever type it was declared to hold.
    if (!type->HasValue(holder)) {
      value = nullptr;
      break;
    }
    eng::meta::ObjectRef inner = type->Dynamic(holder);
    // When Dynamic names no more exact type, the step goes to the declared element type; staying
    // on the same type would keep the loop from moving on. Holders can be nested, such as a box
    // with an optional in it, and do not count towards the depth.
    if (inner.type == type || inner.type == nullptr) inner = {type->ValueOf(holder), type->ElementType()};
    value = inner.data;
    type = inner.type;
  }
  if (type == nullptr || value == nullptr) {
    builder += "null";
    return;
  }
  switch (type->kind()) {
    case Kind::String:
      SerializeString(*static_cast<const std::string*>(value));
      return;
    case Kind::Bool:
      builder += *static_cast<const bool*>(value) ? "true" : "false";
      return;
    case Kind::List:
    case Kind::Array: {
      // The outermost container has depth 0, so kMaxDepth levels are allowed, as many as the
      // parser accepts. The limit also ends the walk through a list or dictionary that contains
      // itself, which would otherwise recurse without end.
      if (depth >= kMaxDepth) TooDeep();
      builder += '[';
      const int32_t n = type->Count(value);
      for (int32_t i = 0; i < n; ++i) {
        if (i > 0) builder += ',';
        SerializeValue(type->ElementAt(value, i), type->ElementType(), depth + 1);
      }
      builder += ']';
      return;
    }
    case Kind::Dictionary: {
      if (depth >= kMaxDepth) TooDeep();
      builder += '{';
      bool first = true;
      const int32_t slots = type->SlotCount(value);
      for (int32_t slot = 0; slot < slots; ++slot) {
        const void* key = type->SlotKey(value, slot);
        // Slots without a key hold no entry. Because they can come first, the comma depends on the
        // flag and not on the slot number.
        if (key == nullptr) continue;
        if (!first) builder += ',';
        first = false;
        // JSON names are strings, so a key of another type is turned into text and comes back from
        // the parser as a string.
        SerializeString(DictionaryExtension::BoxText(eng::Box::Copy(key, *type->KeyType())));
        builder += ':';
        SerializeValue(type->SlotValue(value, slot), type->ValueType(), depth + 1);
      }
      builder += '}';
      return;
    }
    case Kind::Char: {
      std::string one;
      eng::text::AppendUtf16AsUtf8(one, std::u16string_view(static_cast<const char16_t*>(value), 1));
      SerializeString(one);
      return;
    }
    default:
      SerializeOther(value, *type);
      return;
  }
}

void Json::Serializer::SerializeString(std::string_view str) {
  static constexpr char kHex[] = "0123456789abcdef";
  builder += '"';
  const std::u16string units = eng::text::ToUtf16(str);
  for (const char16_t c : units) {
    switch (c) {
      case u'"':
        builder += "\\\"";
        break;
      case u'\\':
        builder += "\\\\";
        break;
      case u'\b':
        builder += "\\b";
        break;
      case u'\f':
        builder += "\\f";
        break;
      case u'\n':
        builder += "\\n";
        break;
      case u'\r':
        builder += "\\r";
        break;
      case u'\t':
        builder += "\\t";
        break;
      default:
        if (c >= 32 && c <= 126) {
          builder += static_cast<char>(c);
        } else {
          builder += "\\u";
          // Takes four bits at a time from the top, keeping leading zeros: U+00E9 gives 0, 0, e,
          // 9.
          for (int shift = 12; shift >= 0; shift -= 4) builder += kHex[(c >> shift) & 0xF];
        }
    }
  }
  builder += '"';
}

void Json::Serializer::SerializeOther(const void* value, const TypeInfo& type) {
  const eng::Culture& c = NumberFormat();
  switch (type.kind()) {
    case Kind::Single: {
      const float f = *static_cast<const float*>(value);
      if (!std::isfinite(f)) {
        builder += NonFiniteText(f);
        return;
      }
      // The general 7-digit form; an exponent form gets its "." so that it reads back.
      const std::string text = eng::text::ToString(f, "", c);
      // Unlike a double, a float whose text has neither point nor exponent is left so, and the
      // parser then reads it as an integer.
      builder += text.find('E') == std::string::npos ? text : WithPoint(text);
      return;
    }
    case Kind::Double:
      builder += DoubleText(*static_cast<const double*>(value));
      return;
    // std::to_string promotes the byte to int, so digits are written; appending the byte itself
    // would add a raw character.
    case Kind::Byte:
      builder += std::to_string(*static_cast<const uint8_t*>(value));
      return;
    case Kind::SByte:
      builder += std::to_string(*static_cast<const int8_t*>(value));
      return;
    case Kind::Int16:
      builder += std::to_string(*static_cast<const int16_t*>(value));
      return;
    case Kind::UInt16:
      builder += std::to_string(*static_cast<const uint16_t*>(value));
      return;
    case Kind::Int32:
      builder += std::to_string(*static_cast<const int32_t*>(value));
      return;
    case Kind::UInt32:
      builder += std::to_string(*static_cast<const uint32_t*>(value));
      return;
    case Kind::Int64:
      builder += std::to_string(*static_cast<const int64_t*>(value));
      return;
    case Kind::UInt64:
      builder += std::to_string(*static_cast<const uint64_t*>(value));
      return;
    // Kinds with no JSON form of their own are written as quoted text, so the parser returns them
    // as strings.
    default:
      SerializeString(DictionaryExtension::BoxText(eng::Box::Copy(value, type)));
      return;
  }
}

}  // namespace vexa::MiniJSON
