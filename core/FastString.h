#pragma once
// FastString: a growable character buffer that builds text without intermediate strings;
// characters, strings, numbers, clock times, JSON keys and literals are written straight into
// one buffer and a string is made only when asked for. FastStringReader: a forward cursor over a
// flat JSON-like text.
//
// Both count bytes of UTF-8, not UTF-16 units: every text they handle is ASCII.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/TimeSpan.h"

namespace vexa {

// Not re-entrant. The shared instance (Instance, Get and the static Format overloads) is one
// buffer with no lock: Get and Format discard whatever is in it, so a user must take its text
// (ToString) before anything else calls Get or Format. Main thread only.
class FastString final {
 public:
  static constexpr uint8_t START_SIGN = 123;  // '{'
  static constexpr uint8_t END_SIGN = 125;    // '}'
  static constexpr int32_t INITIAL_CAPACITY = 16;

  // The characters; only the first Length are meaningful. Buffer.size() is the capacity, and
  // after every reservation Length + reserved < capacity (one spare slot at least).
  std::vector<char> Buffer;
  int32_t Length = 0;

  FastString();
  FastString(const FastString&) = delete;
  FastString& operator=(const FastString&) = delete;

  // The shared instance, made on first use and kept (with its largest buffer) for the process.
  [[nodiscard]] static FastString& Instance();
  // The shared instance, emptied.
  [[nodiscard]] static FastString& Get();

  FastString& Clear() {
    Length = 0;
    return *this;
  }
  // Makes room for `length` more characters: the capacity doubles until Length + length fits
  // with a slot to spare. The buffer never shrinks.
  void EnsureCapacity(int32_t length);
  [[nodiscard]] std::string ToString() const;

  FastString& Append(char c);
  FastString& Append(std::string_view str);
  FastString& Append(const std::string& str) { return Append(std::string_view(str)); }
  FastString& Append(const char* str) { return Append(std::string_view(str)); }
  FastString& Append(int32_t i);
  FastString& Append(bool i);
  // Up to three decimals, trailing zeros dropped (FloatExtension::Fill).
  FastString& Append(float f);
  FastString& Append(double f);
  FastString& Append(double f, int32_t precision);

  // MM:SS from seconds (0..5999).
  FastString& AppendSecondAsTime(int32_t totalSeconds);
  // MM:SS (total minutes, below 100) from 100 ns ticks.
  FastString& AppendTickAsTime(int64_t tick);
  // HH:MM:SS (total hours, below 100) from ticks.
  FastString& AppendTickAsTimeHH_MM_SS(int64_t tick);
  // HH:MM:SS from the span's hour-of-day, minute and second components.
  FastString& AppendTickAsTimeHH_MM_SS(eng::TimeSpan span);
  // A JSON string: quotes, backslashes and control characters escaped.
  FastString& AppendStringEscaped(std::string_view str);
  FastString& AppendNull();
  // "key": with no space; the key's first character lowered (invariant) when asked.
  FastString& AppendJsonKey(std::string_view str, bool firstCharacterToLower = false);
  // str and a line feed.
  FastString& AppendLine(std::string_view str);
  // length characters with codes 48 + 0..19 (digits, the signs 58 to 64, A B C) from the
  // engine's shared random source.
  FastString& Random(int32_t length);

  // Replaces every placeholder {formatIndex} (0..9) of the current text, scanning from the end so
  // that one pass replaces all of them. The replacement must not view this buffer.
  FastString& ReplaceFormat(int32_t formatIndex, int32_t replacingNumber);
  FastString& ReplaceFormat(int32_t formatIndex, std::string_view replacingString);

  // The template with {0}, then {1}, then {2} replaced by the arguments in order, built in the
  // shared instance (see above).
  [[nodiscard]] static std::string Format(std::string_view input, std::string_view a);
  [[nodiscard]] static std::string Format(std::string_view input, std::string_view a, std::string_view b);
  [[nodiscard]] static std::string Format(std::string_view input, std::string_view a, int32_t b);
  [[nodiscard]] static std::string Format(std::string_view input, std::string_view a, std::string_view b,
                                          std::string_view c);
  [[nodiscard]] static std::string Format(std::string_view input, std::string_view a, int32_t b,
                                          std::string_view c);
  [[nodiscard]] static std::string Format(std::string_view input, std::string_view a, std::string_view b,
                                          int32_t c);
  [[nodiscard]] static std::string Format(std::string_view input, int32_t a);
  [[nodiscard]] static std::string Format(std::string_view input, int32_t a, int32_t b);
  [[nodiscard]] static std::string Format(std::string_view input, int32_t a, std::string_view b);
  [[nodiscard]] static std::string Format(std::string_view input, int32_t a, int32_t b, int32_t c);

  // Copy the first `length` characters of str into Buffer at startPosition, without reserving
  // room or changing Length (a range outside Buffer raises IndexOutOfRange). Up to 24
  // characters go one by one, longer texts in one block.
  void INTERNAL_SetString(std::string_view str, int32_t startPosition, int32_t length);
  void INTERNAL_SetStringLowerFirstChar(std::string_view str, int32_t startPosition, int32_t length);
};

// A forward cursor over the characters of a flat JSON-like text: keys and values, no nesting
// and no escapes. Reads skip spaces and line feeds. Every key and value read writes one
// information line to the log.
class FastStringReader final {
 public:
  explicit FastStringReader(std::string_view str);

  std::vector<char> Buffer;

  // The next character that is neither space nor line feed; false at the end.
  bool Read(char& c);
  // The same; reading past the end raises IndexOutOfRange.
  char ReadNext();
  void SkipChar() { ++_index; }
  // Read until r has been read (true) or the text ends (false).
  bool FindNext(char r);
  bool GoToNextValue() { return FindNext(':'); }
  bool GoToArrayStart() { return FindNext('['); }
  // Looks at the next character without taking it: false at the end or before ']'.
  bool ArrayHasNextElement();

  // The text between the next two double quotes; none when the text ends first.
  std::optional<std::string> ReadKey();
  // The text between the next two double quotes; missing quotes raise ArgumentOutOfRange.
  void ReadNextValue(std::string& value);
  // After the next ':', true for a 't'; the cursor stops on the literal's last letter.
  void ReadNextValue(bool& value);
  // After the next ':', an optional '-' and digits up to ',' or '}' (consumed). No validation:
  // any other character counts as a digit by its code.
  void ReadNextValue(int32_t& value);
  // After the next ':', [-]digits[.digits] up to ',' or '}', in single precision; no exponent.
  void ReadNextValue(float& value);

 private:
  // Bounds of the next quoted text (after its quotes are read), or false at the end.
  bool FindQuoted(int32_t& start, int32_t& end);
  [[nodiscard]] std::string Raw(int32_t from) const;

  int32_t _index = 0;
};

}  // namespace vexa
