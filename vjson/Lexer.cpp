#include "vjson/Lexer.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "engine/text/QuotedText.h"
#include "engine/text/Utf.h"
#include "vjson/JsonException.h"
#include "vjson/TextReader.h"

namespace vexa {
namespace {

constexpr int32_t kChar = static_cast<int32_t>(ParserToken::Char);
constexpr int32_t kNumber = static_cast<int32_t>(ParserToken::Number);
constexpr int32_t kCharSeq = static_cast<int32_t>(ParserToken::CharSeq);

inline bool IsWhitespace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool IsDigit(int c) { return c >= '0' && c <= '9'; }

int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int ProcessEscChar(int c) {
  switch (c) {
    case 'b':
      return 0x08;
    case 'f':
      return 0x0C;
    case 'n':
      return 0x0A;
    case 'r':
      return 0x0D;
    case 't':
      return 0x09;
    default:
      return c;  // quote, single quote, solidus, backslash
  }
}

}  // namespace

const Lexer::StateHandler Lexer::fsm_handler_table[28] = {
    &Lexer::State1,  &Lexer::State2,  &Lexer::State3,  &Lexer::State4,  &Lexer::State5,  &Lexer::State6,
    &Lexer::State7,  &Lexer::State8,  &Lexer::State9,  &Lexer::State10, &Lexer::State11, &Lexer::State12,
    &Lexer::State13, &Lexer::State14, &Lexer::State15, &Lexer::State16, &Lexer::State17, &Lexer::State18,
    &Lexer::State19, &Lexer::State20, &Lexer::State21, &Lexer::State22, &Lexer::State23, &Lexer::State24,
    &Lexer::State25, &Lexer::State26, &Lexer::State27, &Lexer::State28};

const int32_t Lexer::fsm_return_table[28] = {kChar,
                                             0,
                                             kNumber,
                                             kNumber,
                                             0,
                                             kNumber,
                                             0,
                                             kNumber,
                                             0,
                                             0,
                                             static_cast<int32_t>(ParserToken::True),
                                             0,
                                             0,
                                             0,
                                             static_cast<int32_t>(ParserToken::False),
                                             0,
                                             0,
                                             static_cast<int32_t>(ParserToken::Null),
                                             kCharSeq,
                                             kChar,
                                             0,
                                             0,
                                             kCharSeq,
                                             kChar,
                                             0,
                                             0,
                                             0,
                                             0};

Lexer::Lexer(TextReader& source) : reader(&source) {
  fsm_context.L = this;
  string_buffer.reserve(128);
}

void Lexer::AppendNonAscii(int32_t unit) {
  const auto u = static_cast<char32_t>(unit);
  const size_t n = string_buffer.size();
  if (eng::text::IsLowSurrogate(u) && n >= 3 && static_cast<unsigned char>(string_buffer[n - 3]) == 0xED &&
      (static_cast<unsigned char>(string_buffer[n - 2]) & 0xF0) == 0xA0) {
    // The three bytes before are a high surrogate: replace them with the whole character.
    const char32_t high = 0xD000 | ((static_cast<unsigned char>(string_buffer[n - 2]) & 0x3F) << 6) |
                          (static_cast<unsigned char>(string_buffer[n - 1]) & 0x3F);
    string_buffer.resize(n - 3);
    eng::text::AppendUtf8(string_buffer, 0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
    return;
  }
  eng::text::AppendUtf8(string_buffer, u);
}

[[gnu::always_inline]] inline bool Lexer::GetChar() {
  if (input_buffer != 0) {
    input_char = input_buffer;
    input_buffer = 0;
    return true;
  }
  if (cursor != limit && static_cast<unsigned char>(*cursor) < 0x80) {
    input_char = static_cast<unsigned char>(*cursor++);
    return true;
  }
  return GetCharSlow();
}

// A character beyond ASCII is decoded as the source would decode it (a malformed sequence is
// U+FFFD, a three-byte surrogate form a lone surrogate); one beyond U+FFFF comes whole.
bool Lexer::GetCharSlow() {
  if (cursor == limit && !Refill()) {
    input_char = -1;
    end_of_input = true;
    return false;
  }
  size_t used = 0;
  input_char = static_cast<int32_t>(
      eng::text::DecodeNext(std::string_view(cursor, static_cast<size_t>(limit - cursor)), used));
  cursor += used;
  return true;
}

// The source's own text is the whole rest of the input; any other source gives one unit.
bool Lexer::Refill() {
  if (in_view) return false;
  const int unit = reader->Read();
  if (unit < 0) return false;
  std::string bytes;
  eng::text::AppendUtf8(bytes, static_cast<char32_t>(unit));
  bytes.copy(unit_bytes, bytes.size());
  cursor = unit_bytes;
  limit = unit_bytes + bytes.size();
  return true;
}

void Lexer::ThrowInvalidCharacter() {
  int c = input_char;
  // Show a whole character, not half of a surrogate pair.
  if (eng::text::IsHighSurrogate(static_cast<char32_t>(c)) && GetChar() &&
      eng::text::IsLowSurrogate(static_cast<char32_t>(input_char)))
    c = 0x10000 + ((c - 0xD800) << 10) + (input_char - 0xDC00);
  throw JsonException(c);
}

bool Lexer::NextTokenByStates() {
  if (!TakeView() && in_view) {
    cursor = limit = nullptr;
    in_view = false;
  }
  fsm_context.Return = false;
  string_buffer.clear();
  text_begin = nullptr;
  for (;;) {
    if (!fsm_handler_table[state - 1](fsm_context)) {
      if (in_view) reader->SkipUtf8(cursor);
      ThrowInvalidCharacter();
    }
    if (end_of_input) {
      if (in_view) reader->SkipUtf8(cursor);
      return false;
    }
    if (fsm_context.Return) {
      if (in_view) reader->SkipUtf8(cursor);
      string_value = text_begin != nullptr
                         ? std::string_view(text_begin, static_cast<size_t>(text_end - text_begin))
                         : std::string_view(string_buffer);
      token = fsm_return_table[state - 1];
      if (token == kChar) token = input_char;
      number_fractional = state == 6 || state == 8;
      number_scan.exact = false;
      state = fsm_context.NextState;
      return true;
    }
    state = fsm_context.NextState;
  }
}

// A number ends at whitespace (consumed) or at , ] } (pushed back for the next token).
bool Lexer::Delimit(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  if (l.input_char == ',' || l.input_char == ']' || l.input_char == '}') {
    l.UngetChar();
  } else if (!IsWhitespace(l.input_char)) {
    return false;
  }
  ctx.Return = true;
  ctx.NextState = 1;
  if (l.in_view) {
    // The number stands whole before its one-byte delimiter.
    l.text_begin = l.token_start;
    l.text_end = l.cursor - 1;
  }
  return true;
}

bool Lexer::State1(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  while (l.GetChar()) {
    const int c = l.input_char;
    if (IsWhitespace(c)) continue;
    if (c >= '1' && c <= '9') {
      l.StartNumber();
      ctx.NextState = 3;
      return true;
    }
    switch (c) {
      case '"':
        ctx.NextState = 19;
        ctx.Return = true;
        return true;
      case ',':
      case ':':
      case ']':
      case '[':
      case '{':
      case '}':
        ctx.NextState = 1;
        ctx.Return = true;
        return true;
      case '-':
        l.StartNumber();
        ctx.NextState = 2;
        return true;
      case '0':
        l.StartNumber();
        ctx.NextState = 4;
        return true;
      case 'f':
        ctx.NextState = l.SkipWord("als", 15, 12);
        return true;
      case 'n':
        ctx.NextState = l.SkipWord("ul", 18, 16);
        return true;
      case 't':
        ctx.NextState = l.SkipWord("ru", 11, 9);
        return true;
      case '\'':
        if (!l.allow_single_quoted_strings) return false;
        l.input_char = '"';
        ctx.NextState = 23;
        ctx.Return = true;
        return true;
      case '/':
        if (!l.allow_comments) return false;
        ctx.NextState = 25;
        return true;
      default:
        return false;
    }
  }
  return true;
}

bool Lexer::State2(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  l.GetChar();
  if (l.input_char >= '1' && l.input_char <= '9') {
    l.AppendNumberChar();
    ctx.NextState = 3;
    return true;
  }
  if (l.input_char == '0') {
    l.AppendNumberChar();
    ctx.NextState = 4;
    return true;
  }
  return false;
}

bool Lexer::State3(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  while (l.GetChar()) {
    const int c = l.input_char;
    if (IsDigit(c)) {
      l.AppendNumberChar();
      l.SkipDigitRun();
      continue;
    }
    if (c == '.') {
      l.AppendNumberChar();
      ctx.NextState = 5;
      return true;
    }
    if (c == 'e' || c == 'E') {
      l.AppendNumberChar();
      ctx.NextState = 7;
      return true;
    }
    return Delimit(ctx);
  }
  return true;
}

bool Lexer::State4(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  l.GetChar();
  const int c = l.input_char;
  if (c == '.') {
    l.AppendNumberChar();
    ctx.NextState = 5;
    return true;
  }
  if (c == 'e' || c == 'E') {
    l.AppendNumberChar();
    ctx.NextState = 7;
    return true;
  }
  return Delimit(ctx);
}

bool Lexer::State5(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  l.GetChar();
  if (IsDigit(l.input_char)) {
    l.AppendNumberChar();
    ctx.NextState = 6;
    return true;
  }
  return false;
}

bool Lexer::State6(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  while (l.GetChar()) {
    const int c = l.input_char;
    if (IsDigit(c)) {
      l.AppendNumberChar();
      l.SkipDigitRun();
      continue;
    }
    if (c == 'e' || c == 'E') {
      l.AppendNumberChar();
      ctx.NextState = 7;
      return true;
    }
    return Delimit(ctx);
  }
  return true;
}

bool Lexer::State7(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  l.GetChar();
  const int c = l.input_char;
  if (IsDigit(c) || c == '+' || c == '-') {
    l.AppendNumberChar();
    ctx.NextState = 8;
    return true;
  }
  return false;
}

bool Lexer::State8(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  while (l.GetChar()) {
    if (IsDigit(l.input_char)) {
      l.AppendNumberChar();
      l.SkipDigitRun();
      continue;
    }
    return Delimit(ctx);
  }
  return true;
}

namespace {
// One letter of a literal word: the expected character moves on to the next state.
inline bool Letter(FsmContext& ctx, int got, int expected, int32_t next) {
  if (got != expected) return false;
  ctx.NextState = next;
  return true;
}
}  // namespace

bool Lexer::State9(FsmContext& ctx) { return ctx.L->GetChar(), Letter(ctx, ctx.L->input_char, 'r', 10); }
bool Lexer::State10(FsmContext& ctx) { return ctx.L->GetChar(), Letter(ctx, ctx.L->input_char, 'u', 11); }
bool Lexer::State11(FsmContext& ctx) {
  ctx.L->GetChar();
  if (!Letter(ctx, ctx.L->input_char, 'e', 1)) return false;
  ctx.Return = true;
  return true;
}
bool Lexer::State12(FsmContext& ctx) { return ctx.L->GetChar(), Letter(ctx, ctx.L->input_char, 'a', 13); }
bool Lexer::State13(FsmContext& ctx) { return ctx.L->GetChar(), Letter(ctx, ctx.L->input_char, 'l', 14); }
bool Lexer::State14(FsmContext& ctx) { return ctx.L->GetChar(), Letter(ctx, ctx.L->input_char, 's', 15); }
bool Lexer::State15(FsmContext& ctx) {
  ctx.L->GetChar();
  if (!Letter(ctx, ctx.L->input_char, 'e', 1)) return false;
  ctx.Return = true;
  return true;
}
bool Lexer::State16(FsmContext& ctx) { return ctx.L->GetChar(), Letter(ctx, ctx.L->input_char, 'u', 17); }
bool Lexer::State17(FsmContext& ctx) { return ctx.L->GetChar(), Letter(ctx, ctx.L->input_char, 'l', 18); }
bool Lexer::State18(FsmContext& ctx) {
  ctx.L->GetChar();
  if (!Letter(ctx, ctx.L->input_char, 'l', 1)) return false;
  ctx.Return = true;
  return true;
}

// The body of a string in `quote`s: ends before the closing quote (then `closeState`), or
// hands a backslash to the escape state and comes back to `self`.
bool Lexer::QuotedBody(FsmContext& ctx, char quote, int self, int closeState) {
  Lexer& l = *ctx.L;
  for (;;) {
    if (l.in_view && l.input_buffer == 0) l.ScanPlainRun(quote);
    if (!l.GetChar()) break;
    const int c = l.input_char;
    if (c == quote) {
      l.UngetChar();
      ctx.Return = true;
      ctx.NextState = closeState;
      return true;
    }
    if (c == '\\') {
      ctx.StateStack = self;
      ctx.NextState = 21;
      return true;
    }
    l.Append();
  }
  return true;
}

bool Lexer::State19(FsmContext& ctx) { return QuotedBody(ctx, '"', 19, 20); }

// Takes the text up to the next quote, backslash or odd byte in place: the whole string's text
// when it ends there and nothing came before, else appended to the buffer. The same text the
// string states would append one character at a time.
void Lexer::ScanPlainRun(char quote) {
  const char* stop = eng::text::QuotedRunEnd(cursor, limit, quote);
  if (stop != limit && *stop == quote && string_buffer.empty()) {
    text_begin = cursor;
    text_end = stop;
  } else {
    string_buffer.append(cursor, stop);
  }
  cursor = stop;
}

// The text of a string up to its closing quote, when it holds no escape or odd byte: taken in
// place as state 19 would, the quote pushed back for state 20.
bool Lexer::PlainStringAtOnce() {
  const char* stop = PlainStringEnd(cursor);
  if (stop == nullptr) return false;
  string_value = std::string_view(cursor, static_cast<size_t>(stop - cursor));
  input_char = '"';
  input_buffer = '"';
  cursor = stop + 1;
  reader->SkipUtf8(cursor);
  token = kCharSeq;
  number_fractional = false;
  state = 20;
  return true;
}

namespace {

// The bytes of eight characters (the first in the lowest byte) that are not decimal digits, each
// flagged in its high half. A carry out of a byte above '9' only reaches the bytes after it.
constexpr uint64_t NonDigits(uint64_t eight) {
  return ((eight & 0xF0F0F0F0F0F0F0F0ull) ^ 0x3030303030303030ull) |
         (((eight + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) ^ 0x3030303030303030ull);
}

// Their value, by pairs, fours and then all eight at once.
constexpr uint64_t EightDigitsValue(uint64_t eight) {
  eight = ((eight & 0x0F0F0F0F0F0F0F0Full) * 2561) >> 8;
  eight = ((eight & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
  return ((eight & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32;
}

// The value of the first `count` (1 to 7) of them: shifted up, the bytes below are leading zeros.
constexpr uint64_t LeadingDigitsValue(uint64_t eight, int count) {
  return EightDigitsValue(eight << (64 - 8 * count));
}

constexpr uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

static_assert(NonDigits(0x3938373635343332ull) == 0 && NonDigits(0x3938373635343a32ull) != 0 &&
              NonDigits(0x3938372f35343332ull) != 0);
static_assert(std::countr_zero(NonDigits(0x3938373635342e32ull)) / 8 == 1 &&
              std::countr_zero(NonDigits(0xff38373635343332ull)) / 8 == 7);
static_assert(LeadingDigitsValue(0x3837363534333231ull, 3) == 123 &&
              LeadingDigitsValue(0x2c37363534333231ull, 7) == 1234567);
static_assert(EightDigitsValue(0x3837363534333231ull) == 12345678);

}  // namespace

namespace {

[[gnu::always_inline]] inline const char* ScanNumberHere(const char* p, const char* end,
                                                         Lexer::NumberScan& scan) {
  auto digits = [&p, end, &scan] {
    const char* from = p;
    if constexpr (std::endian::native == std::endian::little) {
      // Eight bytes at a time: the run's end found by its first other byte, not by a branch per
      // digit.
      while (end - p >= 8) {
        uint64_t eight;
        std::memcpy(&eight, p, 8);
        const uint64_t stops = NonDigits(eight);
        if (stops == 0) {
          scan.significand = scan.significand * 100000000 + EightDigitsValue(eight);
          p += 8;
          continue;
        }
        const int count = std::countr_zero(stops) / 8;
        if (count != 0) {
          scan.significand = scan.significand * kPowersOfTen[count] + LeadingDigitsValue(eight, count);
          p += count;
        }
        break;  // at the run's end: the loop below looks at one byte and stops
      }
    }
    for (unsigned d; p != end && (d = static_cast<unsigned char>(*p) - static_cast<unsigned>('0')) <= 9; ++p)
      scan.significand = scan.significand * 10 + d;
    return static_cast<int32_t>(std::min<ptrdiff_t>(p - from, 1000));
  };
  scan.negative = p != end && *p == '-';
  if (scan.negative) ++p;
  if (p == end || *p < '0' || *p > '9') return nullptr;
  if (*p == '0')
    ++p, scan.digits = 1;
  else
    scan.digits = digits();
  if (p != end && *p == '.') {
    ++p;
    const int32_t fraction = digits();
    if (fraction == 0) return nullptr;
    scan.digits += fraction;
    scan.power = -fraction;
    scan.fractional = true;
  }
  bool exponentShort = true;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p == end || !(*p == '+' || *p == '-' || (*p >= '0' && *p <= '9'))) return nullptr;
    const bool down = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    int32_t exponent = 0;
    const char* from = p;
    for (; p != end && *p >= '0' && *p <= '9'; ++p)
      if (p - from < 4) exponent = exponent * 10 + (*p - '0');
    exponentShort = p != from && p - from <= 4;
    scan.power += down ? -exponent : exponent;
    scan.fractional = true;
  }
  scan.exact = scan.digits <= 19 && exponentShort;
  return p;
}

}  // namespace

const char* Lexer::ScanNumber(const char* p, const char* end, NumberScan& scan) {
  scan = NumberScan();
  return ScanNumberHere(p, end, scan);
}

// A number standing whole before a delimiter, read in place in one pass: the token states 2 to 8
// would give. Anything else (an invalid character, the end of the text) is left to the states.
bool Lexer::NumberAtOnce() {
  NumberScan scan;
  const char* p = ScanNumberHere(cursor, limit, scan);
  if (p == nullptr || p == limit) return false;
  const char c = *p;
  if (c == ',' || c == ']' || c == '}')
    input_buffer = c;
  else if (!IsWhitespace(c))
    return false;
  input_char = c;
  string_value = std::string_view(cursor, static_cast<size_t>(p - cursor));
  cursor = p + 1;
  reader->SkipUtf8(cursor);
  token = kNumber;
  number_fractional = scan.fractional;
  number_scan = scan;
  return true;
}

// Passes over the digits that follow, in place or appended to the buffer.
void Lexer::SkipDigitRun() {
  if (input_buffer != 0) return;
  const char* p = cursor;
  while (p != limit && *p >= '0' && *p <= '9') ++p;
  if (!in_view) string_buffer.append(cursor, p);
  cursor = p;
}

// The letters of a word after its first one, taken at once when the text has them: the state of
// the word's last letter, else the state that checks the next one.
int32_t Lexer::SkipWord(const char* rest, int32_t done, int32_t next) {
  const size_t n = std::char_traits<char>::length(rest);
  if (input_buffer != 0 || static_cast<size_t>(limit - cursor) < n || std::memcmp(cursor, rest, n) != 0)
    return next;
  cursor += n;
  return done;
}

bool Lexer::State20(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  l.GetChar();
  if (l.input_char != '"') return false;
  ctx.Return = true;
  ctx.NextState = 1;
  return true;
}

bool Lexer::State21(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  l.GetChar();
  switch (l.input_char) {
    case 'u':
      ctx.NextState = 22;
      return true;
    case '"':
    case '\'':
    case '/':
    case '\\':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
      l.AppendUnit(ProcessEscChar(l.input_char));
      ctx.NextState = ctx.StateStack;
      return true;
    default:
      return false;
  }
}

bool Lexer::State22(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  int counter = 0;
  int mult = 4096;
  l.unichar = 0;
  while (l.GetChar()) {
    const int v = HexValue(l.input_char);
    if (v < 0) return false;
    l.unichar += v * mult;
    ++counter;
    mult /= 16;
    if (counter == 4) {
      l.AppendUnit(l.unichar);
      ctx.NextState = ctx.StateStack;
      return true;
    }
  }
  return true;
}

bool Lexer::State23(FsmContext& ctx) { return QuotedBody(ctx, '\'', 23, 24); }

bool Lexer::State24(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  l.GetChar();
  if (l.input_char != '\'') return false;
  l.input_char = '"';
  ctx.Return = true;
  ctx.NextState = 1;
  return true;
}

bool Lexer::State25(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  l.GetChar();
  if (l.input_char == '*') {
    ctx.NextState = 27;
    return true;
  }
  if (l.input_char == '/') {
    ctx.NextState = 26;
    return true;
  }
  return false;
}

bool Lexer::State26(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  while (l.GetChar()) {
    if (l.input_char == '\n') {
      ctx.NextState = 1;
      return true;
    }
  }
  return true;
}

bool Lexer::State27(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  while (l.GetChar()) {
    if (l.input_char == '*') {
      ctx.NextState = 28;
      return true;
    }
  }
  return true;
}

bool Lexer::State28(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  while (l.GetChar()) {
    if (l.input_char == '*') continue;
    ctx.NextState = l.input_char == '/' ? 1 : 27;
    return true;
  }
  return true;
}

}  // namespace vexa
