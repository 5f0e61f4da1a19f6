#include "vjson/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <system_error>

#include "engine/core/Exceptions.h"
#include "vjson/JsonException.h"
#include "vjson/ShortText.h"
#include "vjson/StringReader.h"
#include "vjson/TextReader.h"

namespace vexa {

// Grammar symbols folded into one small dense code each, so that the parse table and the
// symbol actions are plain indexed lookups. Terminals first, in the order of the lookahead
// columns; the lexer's token is folded once when it is read.
enum JsonSymbol : uint8_t {
  CLBracket,
  CLBrace,
  CRBracket,
  CRBrace,
  CComma,
  CColon,
  CQuote,
  CNumber,
  CTrue,
  CFalse,
  CNull,
  CCharSeq,
  kTerminals,
  CText = kTerminals,
  CObject,
  CObjectPrime,
  CPair,
  CPairRest,
  CArray,
  CArrayPrime,
  CValue,
  CValueRest,
  CString,
  CEnd,
  CEpsilon,
  kNoCode
};

namespace {

using Code = JsonSymbol;

constexpr int32_t Sym(ParserToken t) { return static_cast<int32_t>(t); }
constexpr int kNonterminals = CString - CText + 1;

struct CodeTable {
  Code chars[128] = {};
  constexpr CodeTable() {
    for (Code& c : chars) c = kNoCode;
    chars[static_cast<int>('[')] = CLBracket;
    chars[static_cast<int>('{')] = CLBrace;
    chars[static_cast<int>(']')] = CRBracket;
    chars[static_cast<int>('}')] = CRBrace;
    chars[static_cast<int>(',')] = CComma;
    chars[static_cast<int>(':')] = CColon;
    chars[static_cast<int>('"')] = CQuote;
  }
};
constexpr CodeTable kCodes;

// The code of a token from the lexer: a ParserToken value or a character code.
Code CodeOf(int32_t token) {
  if (token >= 0 && token < 128) return kCodes.chars[token];
  switch (token) {
    case Sym(ParserToken::Number):
      return CNumber;
    case Sym(ParserToken::True):
      return CTrue;
    case Sym(ParserToken::False):
      return CFalse;
    case Sym(ParserToken::Null):
      return CNull;
    case Sym(ParserToken::CharSeq):
      return CCharSeq;
    default:
      return kNoCode;
  }
}

// The lookaheads that begin a value.
constexpr bool IsValueStart(uint8_t code) {
  return code == CLBracket || code == CLBrace || (code >= CQuote && code <= CNull);
}

// The parse table: nonterminal x lookahead -> up to three symbols, the first to go on top.
struct Expansion {
  int8_t count = -1;  // -1: no entry
  Code symbols[3] = {};
};

struct ParseTable {
  Expansion rows[kNonterminals][kTerminals];

  constexpr void Set(Code nonterminal, Code look, std::initializer_list<Code> symbols) {
    Expansion& e = rows[nonterminal - CText][look];
    e.count = 0;
    for (Code c : symbols) e.symbols[e.count++] = c;
  }

  constexpr ParseTable() {
    Set(CText, CLBracket, {CArray});
    Set(CText, CLBrace, {CObject});

    Set(CArray, CLBracket, {CLBracket, CArrayPrime});
    for (Code look : {CQuote, CLBracket, CLBrace, CNumber, CTrue, CFalse, CNull})
      Set(CArrayPrime, look, {CValue, CValueRest, CRBracket});
    Set(CArrayPrime, CRBracket, {CRBracket});

    Set(CObject, CLBrace, {CLBrace, CObjectPrime});
    Set(CObjectPrime, CQuote, {CPair, CPairRest, CRBrace});
    Set(CObjectPrime, CRBrace, {CRBrace});

    Set(CPair, CQuote, {CString, CColon, CValue});
    Set(CPairRest, CComma, {CComma, CPair, CPairRest});
    Set(CPairRest, CRBrace, {CEpsilon});

    Set(CString, CQuote, {CQuote, CCharSeq, CQuote});

    Set(CValue, CQuote, {CString});
    Set(CValue, CLBracket, {CArray});
    Set(CValue, CLBrace, {CObject});
    Set(CValue, CNumber, {CNumber});
    Set(CValue, CTrue, {CTrue});
    Set(CValue, CFalse, {CFalse});
    Set(CValue, CNull, {CNull});

    Set(CValueRest, CComma, {CComma, CValue, CValueRest});
    Set(CValueRest, CRBracket, {CEpsilon});
  }

  // Terminals and the end marker have no row.
  [[nodiscard]] constexpr const Expansion* Find(uint8_t symbol, uint8_t input) const {
    if (symbol < CText || symbol > CString || input >= kTerminals) return nullptr;
    const Expansion& e = rows[symbol - CText][input];
    return e.count < 0 ? nullptr : &e;
  }
};

constexpr ParseTable kParseTable;

// Out of line, so that the steps that may raise it stay small.
[[noreturn, gnu::cold, gnu::noinline]] void ThrowIncomplete() {
  throw JsonException("Input doesn't evaluate to proper JSON text");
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

JsonReader::SymbolStack::SymbolStack() : symbols_(new JsonSymbol[64]), capacity_(64) {}

// Twice the room; the symbols so far kept.
void JsonReader::SymbolStack::Grow() {
  auto more = std::make_unique<JsonSymbol[]>(capacity_ * 2);
  std::copy(symbols_.get(), symbols_.get() + size_, more.get());
  symbols_ = std::move(more);
  capacity_ *= 2;
}

JsonReader::JsonReader(std::string json_text) : JsonReader(new StringReader(std::move(json_text)), true) {}

JsonReader::JsonReader(TextReader& source) : JsonReader(&source, false) {}

JsonReader::JsonReader(TextReader* source, bool owned) {
  if (source == nullptr) throw eng::ArgumentNull("reader");
  if (owned) owned_reader.reset(source);
  automaton_stack.push_back(CEnd);
  automaton_stack.push_back(CText);
  lexer = std::make_unique<Lexer>(*source);
  reader = source;
  reader_is_owned = owned;
}

JsonReader::~JsonReader() = default;

void JsonReader::Close() {
  if (end_of_input) return;
  end_of_input = true;
  EndJson();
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
  current_code = CodeOf(current_input);
  return true;
}

// The previous token's value goes. Only a text has anything to free: a number or a flag is
// dropped by making the variant anew in place, without its jump by the kind it held.
[[gnu::always_inline]] inline void JsonReader::ClearValue() {
  if (token_value.index() == 0) return;
  if (std::holds_alternative<std::string>(token_value))
    token_value.emplace<std::monostate>();
  else
    std::construct_at(&token_value);
}

// A token's value, set on none (cleared when the read began), is made in place too.
template <typename T>
[[gnu::always_inline]] inline void JsonReader::SetValue(T value) {
  ClearValue();
  std::construct_at(&token_value, std::in_place_type<T>, value);
}

// A text is copied once: the variant's emplace would build it in a temporary and move it in. Made
// empty first (that cannot fail), so that a failed copy leaves a valid value.
[[gnu::always_inline]] inline void JsonReader::SetText(std::string_view text) {
  ClearValue();
  std::get_if<std::string>(std::construct_at(&token_value, std::in_place_type<std::string>))
      ->append(text.data(), text.size());
}

// The same for a text in the lexer's window, which goes on to `window_end`: a short text is
// copied by a copy of fixed length (vjson/ShortText.h). The test is FixedCopyFits written out:
// through the call, the compiler no longer inlines the copy in Read.
[[gnu::always_inline]] inline void JsonReader::SetTextInWindow(std::string_view text,
                                                               const char* window_end) {
  constexpr size_t kShort = detail::kShortText;
  if (text.size() > kShort || static_cast<size_t>(window_end - text.data()) < kShort) return SetText(text);
  ClearValue();
  std::get_if<std::string>(
      std::construct_at(&token_value, std::in_place_type<std::string>, text.data(), text.data() + kShort))
      ->erase(text.size());
}

[[gnu::always_inline]] inline void JsonReader::SetNumber(double d) {
  token = JsonToken::Double;
  SetValue(d);
}

[[gnu::always_inline]] inline void JsonReader::SetNumber(int64_t l) {
  if (l >= std::numeric_limits<int32_t>::min() && l <= std::numeric_limits<int32_t>::max()) {
    token = JsonToken::Int;
    SetValue(static_cast<int32_t>(l));
  } else {
    token = JsonToken::Long;
    SetValue(l);
  }
}

// The lexer has told whether the text holds a point or an exponent, so the text is converted
// once: as a double, or as a 64-bit integer that is an Int when it fits 32 bits. What the lexer's
// scan gives whole is taken here; the rest converts its text.
[[gnu::always_inline]] inline void JsonReader::ProcessNumber(std::string_view number, bool fractional) {
  if (!reference_only) {
    if (fractional) {
      if (double d; lexer->ScannedNumber().ToDouble(d)) return SetNumber(d);
    } else {
      if (int64_t l; lexer->ScannedNumber().ToInteger(l)) return SetNumber(l);
    }
  }
  ConvertNumber(number, fractional);
}

[[gnu::always_inline]] inline void JsonReader::ProcessSymbol() {
  switch (current_symbol) {
    case CLBracket:
      token = JsonToken::ArrayStart;
      parser_return = true;
      break;
    case CRBracket:
      token = JsonToken::ArrayEnd;
      parser_return = true;
      break;
    case CLBrace:
      token = JsonToken::ObjectStart;
      parser_return = true;
      break;
    case CRBrace:
      token = JsonToken::ObjectEnd;
      parser_return = true;
      break;
    case CQuote:
      if (parser_in_string) {
        parser_in_string = false;
        parser_return = true;
      } else {
        if (token == JsonToken::None) token = JsonToken::String;
        parser_in_string = true;
      }
      break;
    case CCharSeq:
      SetText(lexer->StringValue());
      break;
    case CFalse:
      token = JsonToken::Boolean;
      SetValue(false);
      parser_return = true;
      break;
    case CNull:
      token = JsonToken::Null;
      parser_return = true;
      break;
    case CNumber:
      ProcessNumber(lexer->StringValue(), lexer->NumberIsFractional());
      parser_return = true;
      break;
    case CPair:
      token = JsonToken::PropertyName;
      break;
    case CTrue:
      token = JsonToken::Boolean;
      SetValue(true);
      parser_return = true;
      break;
    default:
      break;
  }
}

bool JsonReader::Read() {
  if (!direct && !Begin()) return false;
  parser_in_string = false;
  parser_return = false;
  token = JsonToken::None;
  ClearValue();
  if (direct && !automaton_stack.empty()) {
    // One place completes what the direct steps matched, so the lexer's step is inlined once.
    switch (ReadDirect()) {
      case Step::Matched:
        return Complete();
      case Step::Done:
        return true;
      case Step::Left:
        break;
    }
  }
  return ReadByAutomaton();
}

// Outside a root value: the input's end, the next root value's start, or the first lookahead.
// False when nothing more is to be read.
bool JsonReader::Begin() {
  if (end_of_input) return false;
  if (end_of_json) {
    end_of_json = false;
    automaton_stack.clear();
    automaton_stack.push_back(CEnd);
    automaton_stack.push_back(CText);
  }
  if (!read_started) {
    read_started = true;
    if (!ReadToken()) return false;
  }
  direct = !reference_only;
  return true;
}

// The root value is read whole.
void JsonReader::EndJson() {
  end_of_json = true;
  direct = false;
}

// The lookahead after a terminal matched inside a root value, where the input may not end.
[[gnu::always_inline]] inline void JsonReader::Advance() {
  if (!ReadToken()) ThrowIncomplete();
}

// A terminal completed the token: the next lookahead, and whether the root value is done.
[[gnu::always_inline]] inline bool JsonReader::Complete() {
  if (!ReadToken()) {
    if (automaton_stack.back() != CEnd) ThrowIncomplete();
    return true;
  }
  if (automaton_stack.back() == CEnd) EndJson();
  return true;
}

// The text of a string whose closing quote, now the lookahead, completed the token.
[[gnu::always_inline]] inline JsonReader::Step JsonReader::TakeText() {
  current_input = '"';
  current_code = CQuote;
  SetTextInWindow(lexer->StringValue(), lexer->WindowEnd());
  // What follows mostly stands right after it: a name's colon, a value's delimiter. The stack's
  // top is the colon or a container's rest then, never the end.
  if (token == JsonToken::PropertyName ? lexer->NextCharAtOnce(':') : lexer->NextDelimiterAtOnce()) {
    current_input = lexer->Token();
    current_code = CodeOf(current_input);
    return Step::Done;
  }
  return Step::Matched;
}

// The closer of an object or an array matched: `symbols` popped, the last of them its closer.
[[gnu::always_inline]] inline JsonReader::Step JsonReader::EndContainer(JsonToken end, size_t symbols) {
  automaton_stack.resize(automaton_stack.size() - symbols);
  token = end;
  return Step::Matched;
}

// The common situations of the grammar, taken directly: the same stack, the same lexer reads and
// the same token as the automaton's symbol-by-symbol walk gives. Anything else (errors above
// all) is left to the automaton, with the stack as it would have it at that point.
[[gnu::always_inline]] inline JsonReader::Step JsonReader::ReadDirect() {
  // A property name after its opening quote: Pair expanded to its name, the colon and the value
  // still to come.
  auto name = [this] {
    token = JsonToken::PropertyName;
    automaton_stack.push_back(CValue);
    automaton_stack.push_back(CColon);
    return ReadStringText();
  };
  // The commonest places first, each by its own test: a value after its name, and what follows
  // an object's member.
  const JsonSymbol top = automaton_stack.back();
  if (top == CColon) {
    if (current_code != CColon) return Step::Left;
    automaton_stack.pop_back();
    Advance();
    return ReadValue();
  }
  if (top == CPairRest) {
    if (current_code == CRBrace) return EndContainer(JsonToken::ObjectEnd, 2);  // and the closer below
    if (current_code != CComma) return Step::Left;
    automaton_stack.push_back(CPair);
    std::string_view text;
    bool colon = false;
    if (lexer->NextNameAtOnce(text, colon)) {
      automaton_stack.back() = CValue;
      automaton_stack.push_back(CColon);
      token = JsonToken::PropertyName;
      if (!colon) return TakeText();
      // The name and the colon after it taken at once; the colon is the lookahead.
      current_input = ':';
      current_code = CColon;
      SetTextInWindow(text, lexer->WindowEnd());
      return Step::Done;
    }
    Advance();
    if (current_code != CQuote) return Step::Left;
    automaton_stack.pop_back();
    return name();
  }
  switch (top) {
    case CText:
      if (current_code == CLBrace) {
        automaton_stack.back() = CObjectPrime;
        token = JsonToken::ObjectStart;
        return Step::Matched;
      }
      if (current_code == CLBracket) {
        automaton_stack.back() = CArrayPrime;
        token = JsonToken::ArrayStart;
        return Step::Matched;
      }
      return Step::Left;
    case CObjectPrime:
      if (current_code == CRBrace) return EndContainer(JsonToken::ObjectEnd, 1);
      if (current_code != CQuote) return Step::Left;
      automaton_stack.back() = CRBrace;
      automaton_stack.push_back(CPairRest);
      return name();
    case CValue:
      return ReadValue();
    case CArrayPrime:
      if (current_code == CRBracket) return EndContainer(JsonToken::ArrayEnd, 1);
      if (!IsValueStart(current_code)) return Step::Left;
      automaton_stack.back() = CRBracket;
      automaton_stack.push_back(CValueRest);
      automaton_stack.push_back(CValue);
      return ReadValue();
    case CValueRest:
      if (current_code == CRBracket) return EndContainer(JsonToken::ArrayEnd, 2);  // and the closer below
      if (current_code != CComma) return Step::Left;
      automaton_stack.push_back(CValue);
      Advance();
      return ReadValue();
    default:
      return Step::Left;
  }
}

// Value on top of the stack, expanded by the lookahead.
[[gnu::always_inline]] inline JsonReader::Step JsonReader::ReadValue() {
  // Numbers and strings first, each by its own test.
  if (current_code == CNumber) {
    automaton_stack.pop_back();
    ProcessNumber(lexer->StringValue(), lexer->NumberIsFractional());
    return Step::Matched;
  }
  if (current_code == CQuote) {
    automaton_stack.pop_back();
    token = JsonToken::String;
    return ReadStringText();
  }
  switch (current_code) {
    case CLBrace:
      automaton_stack.back() = CObjectPrime;
      token = JsonToken::ObjectStart;
      return Step::Matched;
    case CLBracket:
      automaton_stack.back() = CArrayPrime;
      token = JsonToken::ArrayStart;
      return Step::Matched;
    case CTrue:
    case CFalse:
      automaton_stack.pop_back();
      token = JsonToken::Boolean;
      SetValue(current_code == CTrue);
      return Step::Matched;
    case CNull:
      automaton_stack.pop_back();
      token = JsonToken::Null;
      return Step::Matched;
    default:
      return Step::Left;
  }
}

// After a string's opening quote: its text and closing quote, taken at once when the lexer can.
JsonReader::Step JsonReader::ReadStringText() {
  if (lexer->NextStringAtOnce()) return TakeText();
  parser_in_string = true;
  automaton_stack.push_back(CQuote);
  automaton_stack.push_back(CCharSeq);
  Advance();
  if (current_code != CCharSeq) return Step::Left;
  automaton_stack.pop_back();
  SetText(lexer->StringValue());
  Advance();
  if (current_code != CQuote) return Step::Left;
  automaton_stack.pop_back();
  parser_in_string = false;
  return Step::Matched;
}

// The grammar's automaton, one symbol at a time.
bool JsonReader::ReadByAutomaton() {
  // The first symbol of an expansion is taken at once instead of pushed and popped again; no
  // report is due then (only a terminal's symbol completes a token).
  Code next = kNoCode;
  for (;;) {
    if (next != kNoCode) {
      current_symbol = next;
      next = kNoCode;
    } else {
      if (parser_return) {
        if (automaton_stack.back() == CEnd) EndJson();
        return true;
      }
      if (automaton_stack.empty()) throw JsonException(static_cast<ParserToken>(current_input));
      current_symbol = automaton_stack.back();
      automaton_stack.pop_back();
    }
    ProcessSymbol();

    if (current_symbol == current_code) {
      if (!ReadToken()) {
        if (automaton_stack.empty() || automaton_stack.back() != CEnd) ThrowIncomplete();
        return parser_return;
      }
      continue;
    }

    const Expansion* expansion = kParseTable.Find(current_symbol, current_code);
    if (expansion == nullptr) throw JsonException(static_cast<ParserToken>(current_input));
    if (expansion->symbols[0] == CEpsilon) continue;
    for (int i = expansion->count - 1; i >= 1; --i) automaton_stack.push_back(expansion->symbols[i]);
    next = expansion->symbols[0];
  }
}

// Numbers the lexer's scan does not give whole, from their text.
void JsonReader::ConvertNumber(std::string_view number, bool fractional) {
  if (fractional) {
    if (double d; TryParseDouble(number, d)) return SetNumber(d);
  } else {
    if (int64_t l; TryParseInteger(number, l)) return SetNumber(l);
  }
  // Integers beyond the 64-bit range and doubles beyond the double range end here.
  token = JsonToken::Int;
  SetValue(int32_t{0});
}

}  // namespace vexa
