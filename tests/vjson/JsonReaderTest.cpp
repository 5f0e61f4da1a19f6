#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/text/NumberText.h"
#include "engine/text/Utf.h"
#include "vjson/JsonException.h"
#include "vjson/JsonReader.h"
#include "vjson/StringReader.h"
#include "vjson/TextReader.h"

using namespace vexa;

namespace {

// The tokens of a text, e.g. "{ P:a I:1 }", or "error: <message>" after the tokens read so far.
std::string TokensOf(JsonReader& reader, bool singleQuotes, bool comments) {
  reader.SetAllowSingleQuotedStrings(singleQuotes);
  reader.SetAllowComments(comments);
  std::string out;
  auto add = [&out](const std::string& s) {
    if (!out.empty()) out += ' ';
    out += s;
  };
  try {
    while (reader.Read()) {
      const JsonValue& v = reader.Value();
      switch (reader.Token()) {
        case JsonToken::ObjectStart:
          add("{");
          break;
        case JsonToken::ObjectEnd:
          add("}");
          break;
        case JsonToken::ArrayStart:
          add("[");
          break;
        case JsonToken::ArrayEnd:
          add("]");
          break;
        case JsonToken::PropertyName:
          add("P:" + std::get<std::string>(v));
          break;
        case JsonToken::String:
          add("S:" + std::get<std::string>(v));
          break;
        case JsonToken::Int:
          add("I:" + std::to_string(std::get<int32_t>(v)));
          break;
        case JsonToken::Long:
          add("L:" + std::to_string(std::get<int64_t>(v)));
          break;
        case JsonToken::Double:
          add("D:" + eng::text::DoubleToString(std::get<double>(v)));
          break;
        case JsonToken::Boolean:
          add(std::get<bool>(v) ? "true" : "false");
          break;
        case JsonToken::Null:
          add("null");
          break;
        case JsonToken::None:
          add("none");
          break;
      }
      if (reader.EndOfJson()) add("|");
    }
  } catch (const JsonException& e) {
    add(std::string("error: ") + e.what());
  }
  return out;
}

std::string Tokens(const std::string& text, bool singleQuotes = true, bool comments = true) {
  JsonReader reader(text);
  return TokensOf(reader, singleQuotes, comments);
}

// A source that hands out UTF-16 units only, never the bytes of its text.
class UnitSource : public TextReader {
 public:
  explicit UnitSource(const std::string& utf8) : units_(eng::text::ToUtf16(utf8)) {}

 protected:
  int Underflow() override { return pos_ < units_.size() ? units_[pos_++] : -1; }

 private:
  std::u16string units_;
  size_t pos_ = 0;
};

std::string UnitTokens(const std::string& text) {
  UnitSource source(text);
  JsonReader reader(source);
  return TokensOf(reader, true, true);
}

const std::string kNotJson = "error: Input doesn't evaluate to proper JSON text";
std::string InvalidChar(const std::string& c) {
  return "error: Invalid character '" + c + "' in input string";
}
std::string InvalidToken(const std::string& t) { return "error: Invalid token '" + t + "' in input string"; }
const std::string kEndChar = "\xEF\xBF\xBF";  // U+FFFF: the end of input as a character

struct Case {
  const char* text;
  std::string tokens;
};

void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << "input: " << c.text;
}

}  // namespace

TEST(JsonReader, TokenStreamsOfValidTexts) {
  Check({
      {R"({"a":1})", "{ P:a I:1 } |"},
      {"[1,2]", "[ I:1 I:2 ] |"},
      {"[]", "[ ] |"},
      {"{}", "{ } |"},
      {R"( { "a" : [ true , false , null ] , "b" : { "c" : "d" } } )",
       "{ P:a [ true false null ] P:b { P:c S:d } } |"},
      {"[\"\"]", "[ S: ] |"},
      {"[-0, 0, 10, -7]", "[ I:0 I:0 I:10 I:-7 ] |"},
      // A second root value is read from the rest of the input.
      {"{} [1]", "{ } | [ I:1 ] |"},
      // Whitespace is the space and the codes 9 to 13.
      {"\t\n\v\f\r [ 1\t,\v2\f]\r", "[ I:1 I:2 ] |"},
      // Literals end after their last letter.
      {"[true,false,null]", "[ true false null ] |"},
      // Single-quoted strings read like double-quoted ones.
      {"{'a':'b'}", "{ P:a S:b } |"},
      {R"(['it\'s'])", "[ S:it's ] |"},
      {R"(['say "hi"'])", "[ S:say \"hi\" ] |"},
      // Comments between tokens.
      {"// lead\n[1, /* two */ 2 // end\n]", "[ I:1 I:2 ] |"},
      {"[1 /* a ** b */ ]", "[ I:1 ] |"},
      {"[1] // to the end", "[ I:1 ] |"},
      {"", ""},
      {"   ", ""},
  });
}

TEST(JsonReader, TokenStreamsOfInvalidTexts) {
  Check({
      // The root is an object or an array.
      {"5 ", InvalidToken("Number")},
      {R"("x")", InvalidToken("34")},
      {"true", InvalidToken("True")},
      {"null", InvalidToken("Null")},
      {"{} 5 ", "{ } | " + InvalidToken("Number")},
      // Grammar errors name the lookahead.
      {"[1,]", "[ I:1 " + InvalidToken("93")},
      {"[,]", "[ " + InvalidToken("44")},
      {R"({"a" 1})", "{ P:a " + InvalidToken("Number")},
      {R"({"a":})", "{ P:a " + InvalidToken("125")},
      {"{true:2}", "{ " + InvalidToken("True")},
      {"{1:2}", InvalidChar(":")},
      {"[true false]", "[ true " + InvalidToken("False")},
      {R"(["a":1])", "[ S:a " + InvalidToken("58")},
      {R"({"a":1,})", "{ P:a I:1 " + InvalidToken("125")},
      {"[}", "[ " + InvalidToken("125")},
      // A number needs a delimiter: the last token without one is dropped, and the input
      // then ends before the root is complete. The error comes while fetching the token
      // after the one being read (one token of lookahead).
      {"5", ""},
      {"[12", kNotJson},
      {"[1.5", kNotJson},
      {"[1e5", kNotJson},
      {"{", kNotJson},
      {"[1,", "[ I:1 " + kNotJson},
      {R"(["ab)", "[ " + kNotJson},
      {R"(["\u12)", "[ " + kNotJson},
      {"[1 /* open", "[ " + kNotJson},
      {"[1 // open", "[ " + kNotJson},
      // The end of input where a character is required shows as U+FFFF.
      {"[0", InvalidChar(kEndChar)},
      {"[-", InvalidChar(kEndChar)},
      {"[1.", InvalidChar(kEndChar)},
      {"[1e", InvalidChar(kEndChar)},
      {"[tr", InvalidChar(kEndChar)},
      {R"(["a\)", "[ " + InvalidChar(kEndChar)},
      {"[1 /", "[ " + InvalidChar(kEndChar)},
      // Characters no state accepts.
      {"[01]", InvalidChar("1")},
      {"[-a]", InvalidChar("a")},
      {"[.5]", InvalidChar(".")},
      {"[+1]", InvalidChar("+")},
      {"[1.e5]", InvalidChar("e")},
      {"[1x]", InvalidChar("x")},
      {"[truex]", "[ " + InvalidChar("x")},
      {"[TRUE]", InvalidChar("T")},
      {"[nul]", InvalidChar("]")},
      {R"(["\x"])", "[ " + InvalidChar("x")},
      {R"(["\u00G0"])", "[ " + InvalidChar("G")},
      {"[1 /x]", "[ " + InvalidChar("x")},
      // Raised while reading the token before it: the reader looks one token ahead.
      {"{}x", "{ " + InvalidChar("x")},
      {"\xEF\xBB\xBF{}", InvalidChar("\xEF\xBB\xBF")},
      // Malformed UTF-8 is decoded first: the message shows U+FFFD, never a raw byte.
      {"\xFF[]", InvalidChar("\xEF\xBF\xBD")},
      // A character beyond the BMP shows whole.
      {"\xF0\x9F\x98\x80", InvalidChar("\xF0\x9F\x98\x80")},
  });
}

TEST(JsonReader, SwitchedOffLeniencies) {
  EXPECT_EQ(Tokens("['a']", false), InvalidChar("'"));
  EXPECT_EQ(Tokens("[1 /* c */]", true, false), "[ " + InvalidChar("/"));
}

TEST(JsonReader, NumberSelection) {
  const std::string nines(20, '9');
  Check({
      {"[1.0]", "[ D:1 ] |"},
      {"[1]", "[ I:1 ] |"},
      {"[2147483647, -2147483648]", "[ I:2147483647 I:-2147483648 ] |"},
      {"[2147483648, -2147483649]", "[ L:2147483648 L:-2147483649 ] |"},
      {"[3000000000]", "[ L:3000000000 ] |"},
      {"[9223372036854775807, -9223372036854775808]", "[ L:9223372036854775807 L:-9223372036854775808 ] |"},
      // Beyond the 64-bit range, and beyond the double range: a silent Int 0.
      {"[9223372036854775808]", "[ I:0 ] |"},
      {"[1e400, -1e400]", "[ I:0 I:0 ] |"},
      {"[1.5e99999999999999999999]", "[ I:0 ] |"},
      // An exponent sign without digits fails the double parse: Int 0 as well.
      {"[1e+,2]", "[ I:0 I:2 ] |"},
      {"[1E-]", "[ I:0 ] |"},
      // Doubles.
      {"[1e5, 1E5, 1e+5, 2.5e-3, -0.5]", "[ D:100000 D:100000 D:100000 D:0.0025 D:-0.5 ] |"},
      {"[1.7976931348623157e308]", "[ D:1.79769313486232E+308 ] |"},
      {"[4.9e-324]", "[ D:4.94065645841247E-324 ] |"},
  });
  EXPECT_EQ(Tokens("[" + nines + "]"), "[ I:0 ] |");
}

TEST(JsonReader, UnderflowReadsAsDoubleZero) {
  for (const char* text : {"[1e-400]", "[-1e-400]", "[0.000001e-99999]", "[123.4e-9999999999999]"}) {
    JsonReader reader{std::string(text)};
    ASSERT_TRUE(reader.Read());
    ASSERT_TRUE(reader.Read()) << text;
    ASSERT_EQ(reader.Token(), JsonToken::Double) << text;
    const double d = std::get<double>(reader.Value());
    EXPECT_EQ(d, 0.0) << text;
    EXPECT_EQ(std::signbit(d), text[1] == '-') << text;
  }
}

TEST(JsonReader, StringEscapesAndCharacters) {
  Check({
      {R"(["\u00e9\u00E9"])", "[ S:\xC3\xA9\xC3\xA9 ] |"},
      {R"(["\"\\\/\b\f\n\r\t\'"])", "[ S:\"\\/\b\f\n\r\t' ] |"},
      // A surrogate pair given as two escapes combines; a lone surrogate survives (WTF-8).
      {R"(["\uD83D\uDE00"])", "[ S:\xF0\x9F\x98\x80 ] |"},
      {R"(["\uD800x"])", "[ S:\xED\xA0\x80x ] |"},
      {R"(["\uDC00"])", "[ S:\xED\xB0\x80 ] |"},
      // Raw characters stand for themselves, control characters and non-ASCII included.
      {"[\"a\nb\tc\"]", "[ S:a\nb\tc ] |"},
      {"[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"]", "[ S:\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 ] |"},
      // Malformed bytes count as U+FFFD.
      {"[\"a\xFF\xC3\"]", "[ S:a\xEF\xBF\xBD\xEF\xBF\xBD ] |"},
      {"{\"\xC3\xA9\":1}", "{ P:\xC3\xA9 I:1 } |"},
  });
}

TEST(JsonReader, StateAfterTheRoot) {
  JsonReader reader{std::string("{\"a\":1}")};
  std::vector<JsonToken> seen;
  while (reader.Read()) {
    seen.push_back(reader.Token());
    EXPECT_EQ(reader.EndOfJson(), reader.Token() == JsonToken::ObjectEnd);
  }
  EXPECT_EQ(seen, (std::vector<JsonToken>{JsonToken::ObjectStart, JsonToken::PropertyName, JsonToken::Int,
                                          JsonToken::ObjectEnd}));
  EXPECT_TRUE(reader.EndOfInput());
  EXPECT_EQ(reader.Token(), JsonToken::ObjectEnd);
  EXPECT_FALSE(reader.Read());
}

TEST(JsonReader, CallerSourceAndClose) {
  StringReader source("[1,2]");
  JsonReader reader(source);
  ASSERT_TRUE(reader.Read());
  reader.Close();
  EXPECT_TRUE(reader.EndOfInput());
  EXPECT_FALSE(reader.Read());
  // Not owned: the source stays open where the lexer left it (one token ahead).
  EXPECT_EQ(source.Read(), '2');

  EXPECT_THROW(JsonReader(nullptr, false), eng::ArgumentNull);
  try {
    JsonReader r(nullptr, true);
  } catch (const eng::ArgumentNull& e) {
    EXPECT_EQ(e.ParamName(), "reader");
  }
}

TEST(StringReader, StrayBytesComeOutAsReplacementCharacters) {
  struct Case {
    std::string text;
    std::vector<int> units;
  } cases[] = {
      {"a\x80"
       "b",
       {'a', 0xFFFD, 'b'}},
      {"\x80", {0xFFFD}},
      {"x\xc3\xa9\x80", {'x', 0xE9, 0xFFFD}},
      {"\xf0\x9f\x98\x80\x80", {0xD83D, 0xDE00, 0xFFFD}},
  };
  for (const Case& c : cases) {
    StringReader source(c.text);
    std::vector<int> units;
    for (int u = source.Read(); u != -1; u = source.Read()) units.push_back(u);
    EXPECT_EQ(units, c.units) << c.text;
  }
  // A long ASCII run with a stray byte past the first block.
  std::string text(1500, 'a');
  text[1200] = '\x80';
  StringReader source(text);
  int replaced = -1;
  for (int i = 0, u = source.Read(); u != -1; u = source.Read(), ++i)
    if (u == 0xFFFD) replaced = i;
  EXPECT_EQ(replaced, 1200);
}

TEST(JsonReader, DeepNestingNeedsNoCallStack) {
  const size_t depth = 200000;
  std::string text(depth, '[');
  text.append(depth, ']');
  JsonReader reader(text);
  size_t count = 0;
  while (reader.Read()) ++count;
  EXPECT_EQ(count, 2 * depth);

  JsonReader unclosed(std::string(depth, '{'));
  EXPECT_THROW(
      {
        while (unclosed.Read()) {
        }
      },
      JsonException);
}

// Texts cross the source's decoding blocks at every offset around a block's end, with a
// character of every UTF-8 length, an escape and a surrogate pair placed there.
TEST(JsonReader, LongStringsAcrossSourceBlocks) {
  const std::string piece = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\\n\\uD83D\\uDE00'q";
  const std::string decoded = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n\xF0\x9F\x98\x80'q";
  for (size_t pad = 1010; pad < 1030; ++pad) {
    const std::string text = "[\"" + std::string(pad, 'a') + piece + std::string(pad, 'b') + "\"]";
    JsonReader reader(text);
    ASSERT_TRUE(reader.Read());
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(std::get<std::string>(reader.Value()), std::string(pad, 'a') + decoded + std::string(pad, 'b'))
        << pad;
  }
}

// Bytes beyond ASCII read as the source decodes them, whether the text is scanned in place or
// handed out unit by unit.
TEST(JsonReader, TextBeyondAsciiReadsAsItsUnits) {
  const std::vector<Case> cases = {
      // Surrogates written as three-byte forms join like escaped ones; a raw character beyond
      // U+FFFF after an escaped high half stays apart from it.
      {"[\"\xED\xA0\xBD\xED\xB8\x80\"]", "[ S:\xF0\x9F\x98\x80 ] |"},
      {"[\"\\uD83D\xED\xB8\x80\"]", "[ S:\xF0\x9F\x98\x80 ] |"},
      {"[\"\xED\xA0\xBD\\uDE00\"]", "[ S:\xF0\x9F\x98\x80 ] |"},
      {"[\"\\uD83D\xF0\x9F\x98\x80\"]", "[ S:\xED\xA0\xBD\xF0\x9F\x98\x80 ] |"},
      {"[\"\xED\xB0\x80x\xED\xA0\x80\"]", "[ S:\xED\xB0\x80x\xED\xA0\x80 ] |"},
      // Overlong forms, code points past U+10FFFF and cut sequences are U+FFFD per bad run.
      {"[\"\xC0\xAF\xE0\x80\x80\xF4\x90\x80\x80\"]",
       "[ "
       "S:"
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF"
       "\xBF\xBD ] |"},
      {"[\"\xF0\x9F\",\"\xE2\x82\"]", "[ S:\xEF\xBF\xBD S:\xEF\xBF\xBD ] |"},
      {"[\"a\xF0\x9F", "[ " + kNotJson},
      {"['\xC3\xA9\\'\xE2\x82\xAC','\xFF']", "[ S:\xC3\xA9'\xE2\x82\xAC S:\xEF\xBF\xBD ] |"},
      // Outside a string a character beyond ASCII is invalid, shown whole.
      {"[\xF0\x9F\x98\x80]", InvalidChar("\xF0\x9F\x98\x80")},
      {"[\xED\xA0\xBD\xED\xB8\x80]", InvalidChar("\xF0\x9F\x98\x80")},
      {"[\x80]", InvalidChar("\xEF\xBF\xBD")},
      {"\xEF\xBB\xBF[]", InvalidChar("\xEF\xBB\xBF")},
      {"[1\xC3\xA9]", InvalidChar("\xC3\xA9")},
      {"[t\xC3\xA9]", InvalidChar("\xC3\xA9")},
      {"[\"a\"\xC3\xA9]", "[ " + InvalidChar("\xC3\xA9")},
      {"[\"\\\xC3\xA9\"]", "[ " + InvalidChar("\xC3\xA9")},
      {"[\"\\u00\xC3\xA9\"]", "[ " + InvalidChar("\xC3\xA9")},
      {"{\"\xC3\xA9\"\xC3\xA9}", "{ " + InvalidChar("\xC3\xA9")},
      // Comments pass over any bytes.
      {"[1, // \xC3\xA9\xFF\n 2 /* \xF0\x9F\x98\x80 * \xED\xA0\x80 */]", "[ I:1 I:2 ] |"},
      // Words and numbers cut short or run on.
      {"[tru]", InvalidChar("]")},
      {"[nul", InvalidChar(kEndChar)},
      {"[fals,1]", InvalidChar(",")},
      {"[true,false,null,truex]", "[ true false null " + InvalidChar("x")},
      {"[-0,0.5e+3,12 ,7}", "[ I:0 D:500 I:12 I:7 " + InvalidToken("125")},
      {"{\"a\":-12.5E-1,\"b\":[0],\"\":\"\"}", "{ P:a D:-1.25 P:b [ I:0 ] P: S: } |"},

  };
  Check(cases);
  for (const Case& c : cases) EXPECT_EQ(UnitTokens(c.text), c.tokens) << "input: " << c.text;
}

TEST(JsonReader, CallerSourceReadBeforeAndAfter) {
  // The second half of a surrogate pair read by the caller is what the lexer starts from.
  StringReader split("\xF0\x9F\x98\x80[1]");
  EXPECT_EQ(split.Read(), 0xD83D);
  JsonReader reader(split);
  try {
    reader.Read();
    ADD_FAILURE() << "a lone low surrogate before the root";
  } catch (const JsonException& e) {
    EXPECT_STREQ(e.what(), "Invalid character '\xED\xB8\x80' in input string");
  }

  // A string taken in place leaves the source just past the lexer's lookahead.
  StringReader source("[\"\xC3\xA9\",1]");
  JsonReader strings(source);
  ASSERT_TRUE(strings.Read());
  ASSERT_TRUE(strings.Read());
  EXPECT_EQ(std::get<std::string>(strings.Value()), "\xC3\xA9");
  EXPECT_EQ(source.Read(), '1');

  // The caller closing its source keeps the token read ahead; the text then ends.
  StringReader closed("[12,3]");
  JsonReader ahead(closed);
  ASSERT_TRUE(ahead.Read());
  closed.Close();
  ASSERT_TRUE(ahead.Read());
  EXPECT_EQ(std::get<int32_t>(ahead.Value()), 12);
  EXPECT_THROW(ahead.Read(), JsonException);
}

namespace vexa {
// Switches a reader to the grammar's automaton alone, the reference for its direct steps.
struct JsonReaderProbe {
  static void ReferenceOnly(JsonReader& reader) { reader.reference_only = true; }
};
}  // namespace vexa

namespace {

// Everything a caller can see of a read: each token with its value's kind and exact value, the
// end flags, the error; and, after an error, what further reads do.
std::string Trace(JsonReader& reader, bool singleQuotes, bool comments) {
  reader.SetAllowSingleQuotedStrings(singleQuotes);
  reader.SetAllowComments(comments);
  std::string out;
  int readsAfterError = -1;
  for (int reads = 0; reads < 1000000 && readsAfterError < 4; ++reads) {
    if (readsAfterError >= 0) ++readsAfterError;
    try {
      if (!reader.Read()) {
        out += "end";
        if (readsAfterError < 0) break;
        continue;
      }
    } catch (const JsonException& e) {
      out += std::string("error:") + e.what() + "\n";
      if (readsAfterError < 0) readsAfterError = 0;
      continue;
    }
    out += std::to_string(static_cast<int>(reader.Token())) + "/" + std::to_string(reader.Value().index());
    std::visit(
        [&out](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          char buf[64];
          if constexpr (std::is_same_v<T, std::string>) {
            out += ":" + v;
          } else if constexpr (std::is_same_v<T, double>) {
            std::snprintf(buf, sizeof buf, ":%a", v);
            out += buf;
          } else if constexpr (!std::is_same_v<T, std::monostate>) {
            out += ":" + std::to_string(v);
          }
        },
        reader.Value());
    out += reader.EndOfJson() ? " |" : "";
    out += reader.EndOfInput() ? " $" : "";
    out += "\n";
  }
  return out;
}

// The same text read in place and unit by unit, directly and by the automaton alone.
void ExpectSameAsAutomaton(const std::string& text, bool singleQuotes = true, bool comments = true) {
  JsonReader direct(text);
  JsonReader automaton(text);
  JsonReaderProbe::ReferenceOnly(automaton);
  const std::string expected = Trace(automaton, singleQuotes, comments);
  EXPECT_EQ(Trace(direct, singleQuotes, comments), expected) << "input: " << text;

  UnitSource directUnits(text);
  UnitSource automatonUnits(text);
  JsonReader directByUnits(directUnits);
  JsonReader automatonByUnits(automatonUnits);
  JsonReaderProbe::ReferenceOnly(automatonByUnits);
  EXPECT_EQ(Trace(directByUnits, singleQuotes, comments), Trace(automatonByUnits, singleQuotes, comments))
      << "input by units: " << text;
}

// Deterministic texts: valid JSON with the reader's leniencies, then some broken at random.
class TextMaker {
 public:
  explicit TextMaker(uint32_t seed) : seed_(seed) {}

  uint32_t Next(uint32_t n) {
    seed_ = seed_ * 1664525u + 1013904223u;
    return (seed_ >> 8) % n;
  }

  std::string Root() { return Next(2) ? Object(0) : Array(0); }

  // A number of random digits: around the limits of the short forms (18 integer digits, 19
  // significant digits, 2^53, powers of ten up to 22) and past them.
  std::string RandomNumber() {
    std::string s = Next(3) == 0 ? "-" : "";
    auto digits = [this, &s](uint32_t n) {
      for (uint32_t i = 0; i < n; ++i) s += static_cast<char>('0' + Next(10));
    };
    if (Next(5) == 0) {
      s += '0';
    } else {
      s += static_cast<char>('1' + Next(9));
      digits(Next(22));
    }
    if (Next(2)) {
      s += '.';
      digits(1 + Next(21));
    }
    if (Next(3) == 0) {
      s += Next(2) ? 'e' : 'E';
      if (Next(2)) s += Next(2) ? '-' : '+';
      digits(1 + Next(Next(4) == 0 ? 5 : 2));
    }
    return s;
  }

  // A few edits of characters that matter to the grammar and the lexer.
  std::string Break(std::string text) {
    static const std::string kEdits[] = {"{",  "}", "[", "]",  ",",    ":",    "\"", "'",
                                         "\\", "/", "*", "-",  "0",    "1",    ".",  "e",
                                         "t",  "n", " ", "\n", "\xC3", "\xA9", "x",  "\\u"};
    for (uint32_t edits = 1 + Next(3); edits > 0 && !text.empty(); --edits) {
      const size_t at = Next(static_cast<uint32_t>(text.size()));
      switch (Next(3)) {
        case 0:
          text.erase(at, 1);
          break;
        case 1:
          text.insert(at, kEdits[Next(std::size(kEdits))]);
          break;
        default:
          text.replace(at, 1, kEdits[Next(std::size(kEdits))]);
      }
    }
    if (Next(4) == 0) text.resize(Next(static_cast<uint32_t>(text.size()) + 1));
    return text;
  }

 private:
  std::string Space() {
    static const char* const kSpaces[] = {"", "", "", " ", "\n\t", " /* c */ ", "// line\n", "\r\v\f"};
    return kSpaces[Next(std::size(kSpaces))];
  }

  std::string String() {
    static const char* const kBodies[] = {
        "",        "a",       "name",           "Sz\xC3\xA9p",  "\\\"",
        "a\\nb",   "\\u00e9", "\\uD83D\\uDE00", "tab\there",    "\xF0\x9F\x98\x80",
        "\\/\\\\", "'",       "\xFF",           "\xED\xA0\x80", "long text of words"};
    const std::string body = kBodies[Next(std::size(kBodies))];
    if (body.find('\'') == std::string::npos && Next(6) == 0) return "'" + body + "'";
    return "\"" + body + "\"";
  }

  std::string Number() {
    if (Next(3) == 0) return RandomNumber();
    static const char* const kNumbers[] = {"0",
                                           "-0",
                                           "7",
                                           "-12",
                                           "2147483647",
                                           "-2147483648",
                                           "2147483648",
                                           "9223372036854775807",
                                           "-9223372036854775808",
                                           "9223372036854775808",
                                           "123456789012345678",
                                           "1234567890123456789",
                                           "99999999999999999999",
                                           "0.5",
                                           "-1.25",
                                           "1e5",
                                           "2.5E-3",
                                           "1e400",
                                           "1e-400",
                                           "1e+",
                                           "12.345678901234567"};
    return kNumbers[Next(std::size(kNumbers))];
  }

  std::string Value(int depth) {
    switch (depth > 4 ? 3 + Next(4) : Next(7)) {
      case 0:
        return Object(depth + 1);
      case 1:
        return Array(depth + 1);
      case 2:
      case 3:
        return String();
      case 4:
        return Number();
      case 5:
        return Next(2) ? "true" : "false";
      default:
        return "null";
    }
  }

  std::string Object(int depth) {
    std::string s = "{" + Space();
    for (uint32_t i = 0, n = Next(4); i < n; ++i) {
      if (i > 0) s += "," + Space();
      s += String() + Space() + ":" + Space() + Value(depth) + Space();
    }
    return s + "}" + Space();
  }

  std::string Array(int depth) {
    std::string s = "[" + Space();
    for (uint32_t i = 0, n = Next(4); i < n; ++i) {
      if (i > 0) s += "," + Space();
      s += Value(depth) + Space();
    }
    return s + "]" + Space();
  }

  uint32_t seed_;
};

}  // namespace

TEST(JsonReader, DirectStepsMatchTheAutomaton) {
  const char* const tricky[] = {
      "",
      "{}",
      "[]",
      "{} []",
      "{}{\"a\":[]}",
      "[[[]],{}]",
      R"({"a":{"b":{"c":[1,{"d":null}]}}})",
      R"({"a":1,"b":"x","c":true,"d":false,"e":null,"f":1.5,"g":[],"h":{}})",
      "[1,]",
      "[,1]",
      "{,}",
      "{\"a\":1,}",
      "{\"a\":1,,\"b\":2}",
      "{\"a\" 1}",
      "{\"a\":}",
      "{\"a\"",
      "{\"a\":",
      "{\"a\":1",
      "{\"a\":1 \"b\":2}",
      "[\"a\" \"b\"]",
      "[\"a\":1]",
      "{1:2}",
      "{true:1}",
      "{[]:1}",
      "{\"a\"::1}",
      "[}",
      "{]",
      "[1 2]",
      "[12",
      "[\"ab",
      "[\"a\\",
      "5 ",
      "\"x\"",
      "true",
      "{} ,",
      "[] ]",
      "{}x",
      "{'a':'b'}",
      "['it\\'s', 'a\"b']",
      "{\"a\"/*c*/:/*d*/1/*e*/}",
      "[1 // c\n, 2]",
      "[\"\\u00e9\", \"\\uD83D\\uDE00\", \"\\\"\"]",
      "{\"k\\n\":\"v\\t\"}",
      "[\"\xC3\xA9\", \"\xFF\", \"\xED\xA0\xBD\xED\xB8\x80\"]",
      "[truex]",
      "[tru]",
      "[nul",
      "[fals,1]",
      "[-0,0.5e+3,12 ,7}",
      "[1e+,2]",
      "[9223372036854775808, 123456789012345678, -123456789012345678, 1234567890123456789]",
      "{\"a\":[1,[2,[3]]],\"b\":{\"c\":{}}}",
  };
  for (const char* text : tricky) {
    ExpectSameAsAutomaton(text);
    ExpectSameAsAutomaton(text, false, false);
  }
  // Names and strings of every length up to beyond what is copied at a fixed length, and a
  // closing quote in the first eight bytes or later, ending close to the input's end.
  for (size_t n = 0; n <= 20; ++n) {
    const std::string s(n, static_cast<char>('a' + n));
    ExpectSameAsAutomaton("[\"" + s + "\"]");
    ExpectSameAsAutomaton("{\"" + s + "\":\"" + s + "\"}");
    ExpectSameAsAutomaton("{\"" + s + "\":[\"" + s + "\\n\",\"" + s + "\xC3\xA9\"]}");
  }

  TextMaker maker(20240611);
  for (int i = 0; i < 3000; ++i) {
    std::string text = maker.Root();
    if (maker.Next(3) == 0) text += maker.Root();  // a second root
    if (i % 2 == 1) text = maker.Break(text);
    ExpectSameAsAutomaton(text, maker.Next(8) != 0, maker.Next(8) != 0);
  }
}

TEST(JsonReader, ShortNumberFormsMatchTheGeneralConversion) {
  TextMaker maker(7);
  std::string text = "[";
  for (int i = 0; i < 20000; ++i) text += maker.RandomNumber() + (i % 7 == 0 ? " ," : ",");
  for (const char* edge : {"9007199254740992",
                           "9007199254740993",
                           "9007199254740993.0",
                           "900719925474099.3e1",
                           "1e22",
                           "1e23",
                           "1.5e-22",
                           "15e-23",
                           "123456789012345678",
                           "1234567890123456789",
                           "-999999999999999999",
                           "0.0000000000000000001",
                           "4.9e-324",
                           "1.7976931348623157e308",
                           "-0.0",
                           "-0e5",
                           "1e0022",
                           "1e00022",
                           "18446744073709551.617",
                           "1844674407370955161.7e1"})
    text += std::string(edge) + ",";
  text += "0]";
  ExpectSameAsAutomaton(text);
}
