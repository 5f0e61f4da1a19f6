#pragma once
// Turns the characters of a JSON text into grammar symbols (ParserToken values or character
// codes) with a table of 28 state handlers. Comments and single-quoted strings are accepted
// unless switched off.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/text/QuotedText.h"
#include "vjson/ParserToken.h"
#include "vjson/TextReader.h"

namespace vexa {

class Lexer;

// Handed to every state handler.
struct FsmContext {
  Lexer* L = nullptr;
  int32_t NextState = 0;   // the state to run next
  bool Return = false;     // the handler completed a token
  int32_t StateStack = 0;  // the state to resume after an escape sequence
};

class Lexer {
 public:
  // The source is not owned and must outlive the lexer.
  explicit Lexer(TextReader& reader);
  Lexer(const Lexer&) = delete;
  Lexer& operator=(const Lexer&) = delete;

  // The next token into Token and StringValue; false at the end of input (a token still being
  // built, such as a number without a delimiter, is dropped). Raises JsonException.
  bool NextToken() {
    if (NextTokenAtOnce()) return true;
    return NextTokenByStates();
  }

  // The text and the closing quote of a plain string (no escape, no odd byte) right after its
  // opening quote, at once: the CharSeq and quote tokens NextToken would give one after the
  // other, the text left in StringValue. False, and nothing taken, for any other string.
  bool NextStringAtOnce() {
    if (state != 19 || input_buffer != 0 || !TakeView()) return false;
    const char* stop = PlainStringEnd(cursor);
    if (stop == nullptr) return false;
    TakeQuotedString(cursor, stop);
    return true;
  }

  // The same for a whole plain string as the next token, a property's name: its opening quote,
  // text and closing quote at once, its text in `text`; and the colon too when it stands right
  // after it (`colon` tells; the lexer then as after the colon, StringValue empty). False, and
  // nothing taken, for anything else.
  bool NextNameAtOnce(std::string_view& text, bool& colon);

  // A punctuation character (one of , : [ ] { }) standing right where the text goes on, as
  // NextToken gives it. False, and nothing taken, for anything else.
  bool NextCharAtOnce(char c) {
    if (input_buffer != 0 || state != 1 || !TakeView() || cursor == limit || *cursor != c) return false;
    TakeChar(cursor);
    return true;
  }
  // The same for whichever of , ] } stands there, the characters that end a value.
  bool NextDelimiterAtOnce() {
    if (input_buffer != 0 || state != 1 || !TakeView() || cursor == limit) return false;
    if (*cursor != ',' && *cursor != ']' && *cursor != '}') return false;
    TakeChar(cursor);
    return true;
  }

  [[nodiscard]] bool AllowComments() const noexcept { return allow_comments; }
  void SetAllowComments(bool value) noexcept { allow_comments = value; }
  [[nodiscard]] bool AllowSingleQuotedStrings() const noexcept { return allow_single_quoted_strings; }
  void SetAllowSingleQuotedStrings(bool value) noexcept { allow_single_quoted_strings = value; }
  [[nodiscard]] bool EndOfInput() const noexcept { return end_of_input; }
  // A ParserToken value or a character code.
  [[nodiscard]] int32_t Token() const noexcept { return token; }
  // Text of the last token, UTF-8: a view into the source's text where the token stands there
  // whole (no escapes), else into the lexer's buffer. Valid until the next NextToken.
  [[nodiscard]] std::string_view StringValue() const noexcept { return string_value; }
  // The end of the source's text that tokens taken at once lie in.
  [[nodiscard]] const char* WindowEnd() const noexcept { return limit; }
  // The last Number token has a decimal point or an exponent.
  [[nodiscard]] bool NumberIsFractional() const noexcept { return number_fractional; }
  // What reading the last Number token in place found, so that it need not be scanned again: its
  // digits as one integer and how many there are, the power of ten they are scaled by (the
  // fraction's digits and the exponent). `exact` when that is the whole number: at most 19
  // digits and an exponent of one to four digits; never for a number the states read.
  struct NumberScan {
    uint64_t significand = 0;
    int32_t digits = 0;
    int32_t power = 0;
    bool negative = false;
    bool exact = false;
    bool fractional = false;  // a point or an exponent

    // The value without a second look at the text: an integer of at most 18 digits, which no
    // 64-bit value overflows, and a decimal whose digits make a significand of at most 2^53 and
    // whose power of ten lies within 10^-22..10^22. Both factors of such a decimal are exact
    // doubles, so one division or multiplication rounds correctly, to the value from_chars
    // gives. False for anything else.
    bool ToInteger(int64_t& value) const {
      if (!exact || digits > 18 || power != 0) return false;
      const auto v = static_cast<int64_t>(significand);
      value = negative ? -v : v;
      return true;
    }
    bool ToDouble(double& value) const {
      static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
      if (!exact || significand > (uint64_t{1} << 53) || power < -22 || power > 22) return false;
      double d = static_cast<double>(significand);
      d = power < 0 ? d / kPowers[-power] : d * kPowers[power];
      value = negative ? -d : d;
      return true;
    }
  };
  // A number's text from p: its digits, point and exponent scanned into `scan` in one pass. The
  // end of the text taken, or null where no number stands (no digit where one must be); an
  // exponent without digits is taken, and makes the scan inexact.
  static const char* ScanNumber(const char* p, const char* end, NumberScan& scan);
  [[nodiscard]] const NumberScan& ScannedNumber() const noexcept { return number_scan; }

 private:
  using StateHandler = bool (*)(FsmContext&);
  static const StateHandler fsm_handler_table[28];
  static const int32_t fsm_return_table[28];

  // Characters come from a window of UTF-8 bytes: the source's own unread text when it shows it
  // (then tokens are taken in place), else the bytes of one UTF-16 unit read from it.
  bool TakeView();
  // Past the whitespace at p; every other byte a token starts with lies above the space.
  static const char* SkipSpaces(const char* p, const char* end) {
    while (p != end && static_cast<unsigned char>(*p) <= ' ' && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
      ++p;
    return p;
  }
  bool NextTokenAtOnce();
  bool NumberAtOnce();
  bool PlainStringAtOnce();
  const char* PlainStringEnd(const char* from) const;
  void TakeQuotedString(const char* from, const char* stop);
  void TakeChar(const char* at);
  bool WordAtOnce(const char* p, std::string_view word, ParserToken kind);
  bool NextTokenByStates();
  bool GetChar();
  bool GetCharSlow();
  bool Refill();
  void UngetChar() { input_buffer = input_char; }
  // The token's text is kept as UTF-8; a low surrogate right after a high one joins it into one
  // character, so the text is the UTF-8 form of the UTF-16 units appended.
  void Append() { AppendUnit(input_char); }
  void AppendUnit(int32_t unit) {
    if (unit < 0x80)
      string_buffer.push_back(static_cast<char>(unit));
    else
      AppendNonAscii(unit);
  }
  void AppendNonAscii(int32_t unit);
  void ScanPlainRun(char quote);
  void SkipDigitRun();
  // Characters of a number: kept in the buffer only when the number cannot be read in place.
  void StartNumber() {
    if (in_view)
      token_start = cursor - 1;
    else
      Append();
  }
  void AppendNumberChar() {
    if (!in_view) Append();
  }
  int32_t SkipWord(const char* rest, int32_t done, int32_t next);
  [[noreturn]] void ThrowInvalidCharacter();

  static bool State1(FsmContext& ctx);
  static bool State2(FsmContext& ctx);
  static bool State3(FsmContext& ctx);
  static bool State4(FsmContext& ctx);
  static bool State5(FsmContext& ctx);
  static bool State6(FsmContext& ctx);
  static bool State7(FsmContext& ctx);
  static bool State8(FsmContext& ctx);
  static bool State9(FsmContext& ctx);
  static bool State10(FsmContext& ctx);
  static bool State11(FsmContext& ctx);
  static bool State12(FsmContext& ctx);
  static bool State13(FsmContext& ctx);
  static bool State14(FsmContext& ctx);
  static bool State15(FsmContext& ctx);
  static bool State16(FsmContext& ctx);
  static bool State17(FsmContext& ctx);
  static bool State18(FsmContext& ctx);
  static bool QuotedBody(FsmContext& ctx, char quote, int self, int closeState);
  static bool State19(FsmContext& ctx);
  static bool State20(FsmContext& ctx);
  static bool State21(FsmContext& ctx);
  static bool State22(FsmContext& ctx);
  static bool State23(FsmContext& ctx);
  static bool State24(FsmContext& ctx);
  static bool State25(FsmContext& ctx);
  static bool State26(FsmContext& ctx);
  static bool State27(FsmContext& ctx);
  static bool State28(FsmContext& ctx);
  static bool Delimit(FsmContext& ctx);

  FsmContext fsm_context;
  TextReader* reader;
  std::string string_buffer;
  bool allow_comments = true;
  bool allow_single_quoted_strings = true;
  bool end_of_input = false;
  int32_t input_buffer = 0;  // one pushed-back character; 0 means empty
  int32_t input_char = 0;
  int32_t state = 1;
  std::string_view string_value;
  int32_t token = 0;
  int32_t unichar = 0;
  bool number_fractional = false;
  NumberScan number_scan;

  const char* cursor = nullptr;       // the next byte of the window
  const char* limit = nullptr;        // the window's end
  bool in_view = false;               // the window is the source's own text
  char unit_bytes[3] = {};            // the window of one unit read from a source that shows no text
  const char* token_start = nullptr;  // where the current number began, in place
  // The token's whole text in place, when set by its handler.
  const char* text_begin = nullptr;
  const char* text_end = nullptr;
};

// The source's text is read in place unless units read from it are still pending. Where the
// source stands just where the lexer left it, nothing was read from it since (a read moves it
// before it leaves units pending), so the window still holds.
inline bool Lexer::TakeView() {
  const char* begin = reader->Utf8Begin();
  if (in_view && begin == cursor) return true;
  if (begin == nullptr || reader->HasPendingUnits()) return false;
  cursor = begin;
  limit = reader->Utf8End();
  in_view = true;
  return true;
}

// The commonest steps, taken at once exactly as their states take them: whitespace, a
// punctuation character, an opening quote, a literal word or a whole number in state 1, the
// delimiter a number pushed back, a plain string's text in state 19, and the closing quote that
// state 19 pushed back for state 20. Anything else is left to the states.
inline bool Lexer::NextTokenAtOnce() {
  if (input_buffer == 0 && state == 1 && TakeView()) {
    const char* p = cursor;
    p = SkipSpaces(p, limit);
    cursor = p;
    reader->SkipUtf8(p);
    if (p == limit) return false;
    int32_t next;
    switch (*p) {
      case ',':
      case ':':
      case '[':
      case ']':
      case '{':
      case '}':
        next = 1;
        break;
      case '"':
        next = 19;
        break;
      case 't':
        return WordAtOnce(p, "true", ParserToken::True);
      case 'f':
        return WordAtOnce(p, "false", ParserToken::False);
      case 'n':
        return WordAtOnce(p, "null", ParserToken::Null);
      default:
        return ((*p >= '0' && *p <= '9') || *p == '-') && NumberAtOnce();
    }
    input_char = static_cast<unsigned char>(*p);
    cursor = p + 1;
    reader->SkipUtf8(cursor);
    state = next;
  } else if (state == 1 && (input_buffer == ',' || input_buffer == ']' || input_buffer == '}')) {
    input_char = input_buffer;  // the delimiter a number pushed back
    input_buffer = 0;
  } else if (input_buffer == '"' && state == 20) {
    input_buffer = 0;
    input_char = '"';
  } else if (state == 19 && input_buffer == 0 && TakeView()) {
    return PlainStringAtOnce();
  } else {
    return false;
  }
  token = input_char;
  string_value = {};
  number_fractional = false;
  if (state == 20) state = 1;
  return true;
}

inline bool Lexer::NextNameAtOnce(std::string_view& text, bool& colon) {
  if (input_buffer != 0 || state != 1 || !TakeView()) return false;
  const char* p = SkipSpaces(cursor, limit);
  if (p == limit || *p != '"') return false;
  const char* stop = PlainStringEnd(p + 1);
  if (stop == nullptr) return false;
  text = std::string_view(p + 1, static_cast<size_t>(stop - p - 1));
  colon = limit - stop > 1 && stop[1] == ':';
  if (!colon) {
    TakeQuotedString(p + 1, stop);
    return true;
  }
  TakeChar(stop + 1);
  return true;
}

// The punctuation character at `at`, in state 1 with nothing pushed back: as NextToken takes it.
inline void Lexer::TakeChar(const char* at) {
  input_char = static_cast<unsigned char>(*at);
  cursor = at + 1;
  reader->SkipUtf8(cursor);
  token = input_char;
  string_value = {};
  number_fractional = false;
}

// Where the text of a plain string that starts at `from` ends: at its closing quote; null when
// the string holds an escape or an odd byte, or the window ends first.
inline const char* Lexer::PlainStringEnd(const char* from) const {
  if (const char* end = eng::text::ShortQuotedRunEnd(from, limit, '"')) return end;
  const char* stop = eng::text::QuotedRunEnd(from, limit, '"');
  return stop != limit && *stop == '"' ? stop : nullptr;
}

// A plain string's text from `from` to its closing quote at `stop`, and the quote: the lexer as
// the states leave it after the text and the quote.
inline void Lexer::TakeQuotedString(const char* from, const char* stop) {
  string_value = std::string_view(from, static_cast<size_t>(stop - from));
  input_char = '"';
  input_buffer = 0;
  cursor = stop + 1;
  reader->SkipUtf8(cursor);
  token = '"';
  number_fractional = false;
  state = 1;
}

// A literal word standing whole at p, as its states take it (they look no further than its last
// letter); anything else is left to them.
inline bool Lexer::WordAtOnce(const char* p, std::string_view word, ParserToken kind) {
  if (static_cast<size_t>(limit - p) < word.size() || std::memcmp(p, word.data(), word.size()) != 0)
    return false;
  cursor = p + word.size();
  reader->SkipUtf8(cursor);
  input_char = static_cast<unsigned char>(word.back());
  token = static_cast<int32_t>(kind);
  string_value = {};
  number_fractional = false;
  return true;
}

}  // namespace vexa
