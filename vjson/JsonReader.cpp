#include "vjson/JsonReader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

#include "engine/core/Exceptions.h"
#include "vjson/JsonException.h"
#include "vjson/StringReader.h"
#include "vjson/TextReader.h"

namespace vexa {
namespace {

constexpr int32_t Sym(ParserToken t) { return static_cast<int32_t>(t); }

constexpr int32_t kNumber = Sym(ParserToken::Number);
constexpr int32_t kTrue = Sym(ParserToken::True);
constexpr int32_t kFalse = Sym(ParserToken::False);
constexpr int32_t kNull = Sym(ParserToken::Null);
constexpr int32_t kCharSeq = Sym(ParserToken::CharSeq);
constexpr int32_t kText = Sym(ParserToken::Text);
constexpr int32_t kObject = Sym(ParserToken::Object);
constexpr int32_t kObjectPrime = Sym(ParserToken::ObjectPrime);
constexpr int32_t kPair = Sym(ParserToken::Pair);
constexpr int32_t kPairRest = Sym(ParserToken::PairRest);
constexpr int32_t kArray = Sym(ParserToken::Array);
constexpr int32_t kArrayPrime = Sym(ParserToken::ArrayPrime);
constexpr int32_t kValue = Sym(ParserToken::Value);
constexpr int32_t kValueRest = Sym(ParserToken::ValueRest);
constexpr int32_t kString = Sym(ParserToken::String);
constexpr int32_t kEnd = Sym(ParserToken::End);
constexpr int32_t kEpsilon = Sym(ParserToken::Epsilon);

// The parse table: nonterminal x lookahead -> up to three symbols, the first to go on top.
// Lookaheads are folded into a small index; rows are the ten nonterminals.
enum Look { LBracket, LBrace, RBracket, RBrace, Comma, Colon, Quote, LNumber, LTrue, LFalse, LNull, kLooks };

int LookIndex(int32_t input) {
  switch (input) {
    case '[':
      return LBracket;
    case '{':
      return LBrace;
    case ']':
      return RBracket;
    case '}':
      return RBrace;
    case ',':
      return Comma;
    case ':':
      return Colon;
    case '"':
      return Quote;
    case kNumber:
      return LNumber;
    case kTrue:
      return LTrue;
    case kFalse:
      return LFalse;
    case kNull:
      return LNull;
    default:
      return -1;
  }
}

struct Expansion {
  int8_t count = -1;  // -1: no entry
  int32_t symbols[3] = {};
};

struct ParseTable {
  Expansion rows[kString - kText + 1][kLooks];

  void Set(int32_t nonterminal, int look, std::initializer_list<int32_t> symbols) {
    Expansion& e = rows[nonterminal - kText][look];
    e.count = 0;
    for (int32_t s : symbols) e.symbols[e.count++] = s;
  }

  ParseTable() {
    Set(kText, LBracket, {kArray});
    Set(kText, LBrace, {kObject});

    Set(kArray, LBracket, {'[', kArrayPrime});
    for (int look : {Quote, LBracket, LBrace, LNumber, LTrue, LFalse, LNull})
      Set(kArrayPrime, look, {kValue, kValueRest, ']'});
    Set(kArrayPrime, RBracket, {']'});

    Set(kObject, LBrace, {'{', kObjectPrime});
    Set(kObjectPrime, Quote, {kPair, kPairRest, '}'});
    Set(kObjectPrime, RBrace, {'}'});

    Set(kPair, Quote, {kString, ':', kValue});
    Set(kPairRest, Comma, {',', kPair, kPairRest});
    Set(kPairRest, RBrace, {kEpsilon});

    Set(kString, Quote, {'"', kCharSeq, '"'});

    Set(kValue, Quote, {kString});
    Set(kValue, LBracket, {kArray});
    Set(kValue, LBrace, {kObject});
    Set(kValue, LNumber, {kNumber});
    Set(kValue, LTrue, {kTrue});
    Set(kValue, LFalse, {kFalse});
    Set(kValue, LNull, {kNull});

    Set(kValueRest, Comma, {',', kValue, kValueRest});
    Set(kValueRest, RBracket, {kEpsilon});
  }

  [[nodiscard]] const Expansion* Find(int32_t nonterminal, int32_t input) const {
    if (nonterminal < kText || nonterminal > kString) return nullptr;
    const int look = LookIndex(input);
    if (look < 0) return nullptr;
    const Expansion& e = rows[nonterminal - kText][look];
    return e.count < 0 ? nullptr : &e;
  }
};

const ParseTable& GetParseTable() {
  static const ParseTable table;
  return table;
}

// Decimal exponent of the leading significant digit of a lexed number ("0.001" -> -3), used to
// tell an underflow from an overflow when the text lies outside the double range.
int64_t MagnitudeOf(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  int64_t intDigits = 0;
  int64_t leadingFractionZeros = 0;
  bool seenNonZero = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (text[i] != '0') seenNonZero = true;
    if (seenNonZero) ++intDigits;
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      if (!seenNonZero && text[i] == '0')
        ++leadingFractionZeros;
      else
        seenNonZero = true;
    }
  }
  int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    for (; i < text.size(); ++i) {
      if (exponent < 1000000000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return intDigits > 0 ? exponent + intDigits - 1 : exponent - leadingFractionZeros - 1;
}

// The invariant double parse of a lexed number. A magnitude below the double range gives 0
// (as the runtime's parser does); false for a magnitude beyond it or a malformed exponent.
bool TryParseDouble(std::string_view text, double& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ptr != last) return false;
  if (ec == std::errc()) return true;
  if (ec != std::errc::result_out_of_range) return false;
  if (MagnitudeOf(text) >= 0) return false;
  value = text[0] == '-' ? -0.0 : 0.0;
  return true;
}

template <typename T>
bool TryParseInteger(std::string_view text, T& value) {
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), last, value);
  return ec == std::errc() && ptr == last;
}

}  // namespace

JsonReader::JsonReader(std::string json_text) : JsonReader(new StringReader(std::move(json_text)), true) {}

JsonReader::JsonReader(TextReader& source) : JsonReader(&source, false) {}

JsonReader::JsonReader(TextReader* source, bool owned) {
  if (source == nullptr) throw eng::ArgumentNull("reader");
  if (owned) owned_reader.reset(source);
  automaton_stack.reserve(64);
  automaton_stack.push_back(kEnd);
  automaton_stack.push_back(kText);
  lexer = std::make_unique<Lexer>(*source);
  reader = source;
  reader_is_owned = owned;
}

JsonReader::~JsonReader() = default;

void JsonReader::Close() {
  if (end_of_input) return;
  end_of_input = true;
  end_of_json = true;
  if (reader_is_owned && reader != nullptr) reader->Close();
  reader = nullptr;
}

[[gnu::always_inline]] inline bool JsonReader::ReadToken() {
  if (end_of_input) return false;
  lexer->NextToken();
  if (lexer->EndOfInput()) {
    Close();
    return false;
  }
  current_input = lexer->Token();
  return true;
}

[[gnu::always_inline]] inline void JsonReader::ProcessSymbol() {
  switch (current_symbol) {
    case '[':
      token = JsonToken::ArrayStart;
      parser_return = true;
      break;
    case ']':
      token = JsonToken::ArrayEnd;
      parser_return = true;
      break;
    case '{':
      token = JsonToken::ObjectStart;
      parser_return = true;
      break;
    case '}':
      token = JsonToken::ObjectEnd;
      parser_return = true;
      break;
    case '"':
      if (parser_in_string) {
        parser_in_string = false;
        parser_return = true;
      } else {
        if (token == JsonToken::None) token = JsonToken::String;
        parser_in_string = true;
      }
      break;
    case kCharSeq:
      token_value.emplace<std::string>(lexer->StringValue());
      break;
    case kFalse:
      token = JsonToken::Boolean;
      token_value = false;
      parser_return = true;
      break;
    case kNull:
      token = JsonToken::Null;
      parser_return = true;
      break;
    case kNumber:
      ProcessNumber(lexer->StringValue(), lexer->NumberIsFractional());
      parser_return = true;
      break;
    case kPair:
      token = JsonToken::PropertyName;
      break;
    case kTrue:
      token = JsonToken::Boolean;
      token_value = true;
      parser_return = true;
      break;
    default:
      break;
  }
}

bool JsonReader::Read() {
  if (end_of_input) return false;
  if (end_of_json) {
    end_of_json = false;
    automaton_stack.clear();
    automaton_stack.push_back(kEnd);
    automaton_stack.push_back(kText);
  }
  parser_in_string = false;
  parser_return = false;
  token = JsonToken::None;
  token_value = std::monostate{};

  if (!read_started) {
    read_started = true;
    if (!ReadToken()) return false;
  }

  const ParseTable& table = GetParseTable();
  // The first symbol of an expansion is taken at once instead of pushed and popped again; no
  // report is due then (only a terminal's symbol completes a token).
  int32_t next = 0;
  for (;;) {
    if (next != 0) {
      current_symbol = next;
      next = 0;
    } else {
      if (parser_return) {
        if (automaton_stack.back() == kEnd) end_of_json = true;
        return true;
      }
      if (automaton_stack.empty()) throw JsonException(static_cast<ParserToken>(current_input));
      current_symbol = automaton_stack.back();
      automaton_stack.pop_back();
    }
    ProcessSymbol();

    if (current_symbol == current_input) {
      if (!ReadToken()) {
        if (automaton_stack.empty() || automaton_stack.back() != kEnd)
          throw JsonException("Input doesn't evaluate to proper JSON text");
        return parser_return;
      }
      continue;
    }

    const Expansion* expansion = table.Find(current_symbol, current_input);
    if (expansion == nullptr) throw JsonException(static_cast<ParserToken>(current_input));
    if (expansion->symbols[0] == kEpsilon) continue;
    for (int i = expansion->count - 1; i >= 1; --i) automaton_stack.push_back(expansion->symbols[i]);
    next = expansion->symbols[0];
  }
}

// The lexer has told whether the text holds a point or an exponent, so the text is converted
// once: as a double, or as a 64-bit integer that is an Int when it fits 32 bits.
void JsonReader::ProcessNumber(std::string_view number, bool fractional) {
  if (fractional) {
    double d;
    if (TryParseDouble(number, d)) {
      token = JsonToken::Double;
      token_value = d;
      return;
    }
  } else {
    int64_t l;
    if (TryParseInteger(number, l)) {
      if (l >= std::numeric_limits<int32_t>::min() && l <= std::numeric_limits<int32_t>::max()) {
        token = JsonToken::Int;
        token_value = static_cast<int32_t>(l);
      } else {
        token = JsonToken::Long;
        token_value = l;
      }
      return;
    }
  }
  // Integers beyond the 64-bit range and doubles beyond the double range end here.
  token = JsonToken::Int;
  token_value = int32_t{0};
}

}  // namespace vexa
