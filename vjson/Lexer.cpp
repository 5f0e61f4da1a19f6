#include "vjson/Lexer.h"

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
  string_value.reserve(128);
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

[[gnu::always_inline]] inline int Lexer::NextChar() {
  if (input_buffer != 0) {
    const int c = input_buffer;
    input_buffer = 0;
    return c;
  }
  return reader->Read();
}

[[gnu::always_inline]] inline bool Lexer::GetChar() {
  input_char = NextChar();
  if (input_char == -1) {
    end_of_input = true;
    return false;
  }
  return true;
}

void Lexer::ThrowInvalidCharacter() {
  int c = input_char;
  // Show a whole character, not half of a surrogate pair.
  if (eng::text::IsHighSurrogate(static_cast<char32_t>(c))) {
    const int next = NextChar();
    if (next >= 0 && eng::text::IsLowSurrogate(static_cast<char32_t>(next)))
      c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
  }
  throw JsonException(c);
}

bool Lexer::NextToken() {
  fsm_context.Return = false;
  for (;;) {
    if (!fsm_handler_table[state - 1](fsm_context)) ThrowInvalidCharacter();
    if (end_of_input) return false;
    if (fsm_context.Return) {
      string_value.swap(string_buffer);
      string_buffer.clear();
      token = fsm_return_table[state - 1];
      if (token == kChar) token = input_char;
      number_fractional = state == 6 || state == 8;
      state = fsm_context.NextState;
      return true;
    }
    state = fsm_context.NextState;
  }
}

// A number ends at whitespace (consumed) or at , ] } (pushed back for the next token).
bool Lexer::Delimit(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  if (IsWhitespace(l.input_char)) {
    ctx.Return = true;
    ctx.NextState = 1;
    return true;
  }
  if (l.input_char == ',' || l.input_char == ']' || l.input_char == '}') {
    l.UngetChar();
    ctx.Return = true;
    ctx.NextState = 1;
    return true;
  }
  return false;
}

bool Lexer::State1(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  while (l.GetChar()) {
    const int c = l.input_char;
    if (IsWhitespace(c)) continue;
    if (c >= '1' && c <= '9') {
      l.Append();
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
        l.Append();
        ctx.NextState = 2;
        return true;
      case '0':
        l.Append();
        ctx.NextState = 4;
        return true;
      case 'f':
        ctx.NextState = 12;
        return true;
      case 'n':
        ctx.NextState = 16;
        return true;
      case 't':
        ctx.NextState = 9;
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
    l.Append();
    ctx.NextState = 3;
    return true;
  }
  if (l.input_char == '0') {
    l.Append();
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
      l.Append();
      l.AppendDigitRun();
      continue;
    }
    if (c == '.') {
      l.Append();
      ctx.NextState = 5;
      return true;
    }
    if (c == 'e' || c == 'E') {
      l.Append();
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
    l.Append();
    ctx.NextState = 5;
    return true;
  }
  if (c == 'e' || c == 'E') {
    l.Append();
    ctx.NextState = 7;
    return true;
  }
  return Delimit(ctx);
}

bool Lexer::State5(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  l.GetChar();
  if (IsDigit(l.input_char)) {
    l.Append();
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
      l.Append();
      l.AppendDigitRun();
      continue;
    }
    if (c == 'e' || c == 'E') {
      l.Append();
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
    l.Append();
    ctx.NextState = 8;
    return true;
  }
  return false;
}

bool Lexer::State8(FsmContext& ctx) {
  Lexer& l = *ctx.L;
  while (l.GetChar()) {
    if (IsDigit(l.input_char)) {
      l.Append();
      l.AppendDigitRun();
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
bool Lexer::QuotedBody(FsmContext& ctx, char16_t quote, int self, int closeState) {
  Lexer& l = *ctx.L;
  while (l.GetChar()) {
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
    l.AppendPlainRun(quote);
  }
  return true;
}

bool Lexer::State19(FsmContext& ctx) { return QuotedBody(ctx, '"', 19, 20); }

// Takes the ASCII units up to the next quote, backslash or non-ASCII unit straight from the
// source's buffer: the same text State19 / State23 would append one unit at a time.
void Lexer::AppendPlainRun(char16_t quote) {
  if (input_buffer != 0) return;
  const char16_t* p = reader->BufferedBegin();
  const char16_t* end = reader->BufferedEnd();
  const char16_t* q = p;
  while (q != end && *q < 0x80 && *q != quote && *q != u'\\') ++q;
  if (q == p) return;
  const size_t old = string_buffer.size();
  string_buffer.resize(old + static_cast<size_t>(q - p));
  char* out = string_buffer.data() + old;
  for (const char16_t* u = p; u != q; ++u) *out++ = static_cast<char>(*u);
  input_char = q[-1];
  reader->Skip(q);
}

// Takes the digits that follow straight from the source's buffer: the same text the number
// states would append one digit at a time.
void Lexer::AppendDigitRun() {
  if (input_buffer != 0) return;
  const char16_t* p = reader->BufferedBegin();
  const char16_t* end = reader->BufferedEnd();
  const char16_t* q = p;
  while (q != end && *q >= u'0' && *q <= u'9') ++q;
  if (q == p) return;
  for (const char16_t* u = p; u != q; ++u) string_buffer.push_back(static_cast<char>(*u));
  input_char = q[-1];
  reader->Skip(q);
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
