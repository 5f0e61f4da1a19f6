/*
 * Builds text in one growable byte buffer and reads flat JSON-like text back with a forward
 * cursor. An append reserves room with EnsureCapacity, writes at Length and then moves Length on,
 * and ToString copies the result out. The Format overloads chain these steps on the shared
 * instance: empty it, append the template, then run ReplaceFormat once per argument. The reading
 * methods share _index and go through Read, so they must be called in the order in which keys and
 * values stand in the text.
 */
#include "core/FastString.h"

#include <cstring>

#include "core/Extensions/FloatExtension.h"
#include "core/Extensions/IntExtension.h"
#include "core/VexaLogger.h"
#include "engine/core/Convert.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Random.h"
#include "engine/text/CaseMap.h"
#include "engine/text/NumberText.h"
#include "engine/text/Utf.h"

namespace vexa {

namespace {

// No range check: 0 to 9 give digits, and larger values run on through the ASCII table, 10 giving
// ':' and 19 giving 'C'. Random relies on that.
char Digit(int32_t value) { return static_cast<char>('0' + value); }

// "aa:bb", two digits each, as the clock texts write them.
void WriteClock(char* at, int32_t a, int32_t b) {
  // Both numbers must lie in 0..99. 75 splits into 7 and 5, while 100 would have a tens value of
  // 10, which Digit turns into ':'.
  at[0] = Digit(a / 10);
  at[1] = Digit(a % 10);
  at[2] = ':';
  at[3] = Digit(b / 10);
  at[4] = Digit(b % 10);
}
// "hh:mm:ss".
void WriteClock(char* at, int32_t h, int32_t m, int32_t sec) {
  // Fills at[0] to at[4], so the seconds start behind a second colon at at[5] and the caller must
  // have reserved eight bytes.
  WriteClock(at, h, m);
  at[5] = ':';
  at[6] = Digit(sec / 10);
  at[7] = Digit(sec % 10);
}

// The two ranges must not overlap, as memcpy demands. A length of zero or less copies nothing,
// because only lengths above 24 reach the cast to size_t.
void CopyChars(char* to, const char* from, int32_t length) {
  if (length > 24) {
    std::memcpy(to, from, static_cast<size_t>(length));
  } else {
    for (int32_t k = 0; k < length; ++k) to[k] = from[k];
  }
}

}  // namespace

// The vector is sized, not merely reserved, so every slot up to Buffer.size() may be indexed. The
// size must not start at 0, or the doubling in EnsureCapacity would never end.
FastString::FastString() : Buffer(INITIAL_CAPACITY) {}

FastString& FastString::Instance() {
  static FastString instance;
  return instance;
}

// Only Length goes back to 0; the grown storage stays and serves the next text.
FastString& FastString::Get() { return Instance().Clear(); }

void FastString::EnsureCapacity(int32_t length) {
  // Added in 64 bits, so a long text plus a long addition cannot overflow int32_t.
  const int64_t needed = static_cast<int64_t>(Length) + length;
  auto capacity = static_cast<int64_t>(Buffer.size());
  // The comparison is strict to keep the spare slot: with Length 10 and 6 more, 16 is not below
  // 16, so the capacity goes to 32. A negative length, as ReplaceFormat passes for short
  // replacements, returns here.
  if (needed < capacity) return;
  while (needed >= capacity) capacity *= 2;
  std::vector<char> grown(static_cast<size_t>(capacity));
  // Only the first Length bytes carry meaning, so only they are copied. After the swap the old
  // storage is gone, and pointers or views into it are no longer valid.
  std::memcpy(grown.data(), Buffer.data(), static_cast<size_t>(Length));
  Buffer.swap(grown);
}

std::string FastString::ToString() const { return std::string(Buffer.data(), static_cast<size_t>(Length)); }

FastString& FastString::Append(char c) {
  EnsureCapacity(1);
  Buffer[static_cast<size_t>(Length++)] = c;
  return *this;
}

// str must not view this Buffer: if it has to grow, the old storage is freed before the copy is
// made.
FastString& FastString::Append(std::string_view str) {
  const auto length = static_cast<int32_t>(str.size());
  EnsureCapacity(length);
  INTERNAL_SetString(str, Length, length);
  Length += length;
  return *this;
}

FastString& FastString::Append(int32_t i) {
  EnsureCapacity(IntExtension::GetLength(i));
  // Fill writes at Length and returns the position behind the number, which becomes the new
  // Length.
  Length = IntExtension::Fill(i, Buffer, Length);
  return *this;
}

FastString& FastString::Append(bool i) {
  return Append(i ? std::string_view("true") : std::string_view("false"));
}

FastString& FastString::Append(float f) {
  // Room for the whole part, the point and three decimals: 12.345 asks for 2 + 4. The spare slot
  // that EnsureCapacity leaves can take the minus sign where the whole part is 0, as in -0.125.
  EnsureCapacity(IntExtension::GetLength(eng::FloatToInt(f)) + 4);
  Length = FloatExtension::Fill(f, Buffer, Length);
  return *this;
}

FastString& FastString::Append(double f) {
  EnsureCapacity(IntExtension::GetLength(eng::DoubleToInt(f)) + 4);
  Length = FloatExtension::Fill(f, Buffer, Length);
  return *this;
}

FastString& FastString::Append(double f, int32_t precision) {
  // One character for the point plus the decimals asked for; a negative precision adds none, so it
  // cannot shrink the reservation.
  EnsureCapacity(IntExtension::GetLength(eng::DoubleToInt(f)) + 1 + (precision > 0 ? precision : 0));
  Length = FloatExtension::Fill(f, Buffer, Length, precision);
  return *this;
}

FastString& FastString::AppendSecondAsTime(int32_t totalSeconds) {
  EnsureCapacity(5);
  // 75 seconds give 1 and 15, written as 01:15.
  WriteClock(Buffer.data() + Length, totalSeconds / 60, totalSeconds % 60);
  Length += 5;
  return *this;
}

// Whole seconds of a tick count. Counted exactly: a single-precision product of the ticks and
// 1e-7 lands just below many whole seconds (3723 s would show as 01:02:02).
static int64_t TickSeconds(int64_t tick) { return tick / 10'000'000; }

// 37,230,000,000 ticks are 3723 s, which is 62 minutes and 3 seconds and is written as 62:03.
FastString& FastString::AppendTickAsTime(int64_t tick) {
  EnsureCapacity(5);
  const int64_t s = TickSeconds(tick);
  const auto minutes = static_cast<int32_t>(s / 60);  // total minutes, not reduced
  const auto seconds = static_cast<int32_t>(s % 60);
  WriteClock(Buffer.data() + Length, minutes, seconds);
  Length += 5;
  return *this;
}

FastString& FastString::AppendTickAsTimeHH_MM_SS(int64_t tick) {
  EnsureCapacity(8);
  const int64_t s = TickSeconds(tick);
  const auto hours = static_cast<int32_t>(s / 3600);  // total hours, not reduced
  // Minutes are reduced to 0..59 here because the hours carry the rest: 3723 s give 1, 2 and 3, so
  // 01:02:03.
  const auto minutes = static_cast<int32_t>(s / 60 % 60);
  const auto seconds = static_cast<int32_t>(s % 60);
  WriteClock(Buffer.data() + Length, hours, minutes, seconds);
  Length += 8;
  return *this;
}

FastString& FastString::AppendTickAsTimeHH_MM_SS(eng::TimeSpan span) {
  EnsureCapacity(8);
  // Whole days are left out, since only the components are read: a span of 25 hours shows as
  // 01:00:00.
  WriteClock(Buffer.data() + Length, span.Hours(), span.Minutes(), span.Seconds());
  Length += 8;
  return *this;
}

// Copies unescaped runs in one go and breaks them only at a character that needs escaping. For a"b
// the run a is copied at i = 1, then the escaped quote is written, plain becomes 2, and b follows
// after the loop.
FastString& FastString::AppendStringEscaped(std::string_view str) {
  static constexpr char kHex[] = "0123456789abcdef";
  Append('"');
  size_t plain = 0;  // start of the run not yet copied
  for (size_t i = 0; i < str.size(); ++i) {
    // Unsigned, so the bytes of multi-byte UTF-8 characters count as 0x80 and above and pass
    // through unescaped; as signed values they would look like control characters.
    const auto c = static_cast<unsigned char>(str[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // The run before the special character must go out first to keep the order. It is empty when
    // two special characters stand side by side.
    Append(str.substr(plain, i - plain));
    plain = i + 1;
    switch (c) {
      case '"':
        Append("\\\"");
        break;
      case '\\':
        Append("\\\\");
        break;
      case '\b':
        Append("\\b");
        break;
      case '\f':
        Append("\\f");
        break;
      case '\n':
        Append("\\n");
        break;
      case '\r':
        Append("\\r");
        break;
      case '\t':
        Append("\\t");
        break;
      default: {
        const char unit[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        Append(std::string_view(unit, 6));
        break;
      }
    }
  }
  // When the last character was escaped, plain equals str.size(), for which substr returns an
  // empty view and does not throw.
  Append(str.substr(plain));
  return Append('"');
}

FastString& FastString::AppendNull() { return Append(std::string_view("null")); }

FastString& FastString::AppendJsonKey(std::string_view str, bool firstCharacterToLower) {
  const auto length = static_cast<int32_t>(str.size());
  // Three more than the key for its two quotes and the colon. The key is written without escaping,
  // so it must hold no quotes, backslashes or control characters.
  EnsureCapacity(length + 3);
  Buffer[static_cast<size_t>(Length++)] = '"';
  if (firstCharacterToLower) {
    INTERNAL_SetStringLowerFirstChar(str, Length, length);
  } else {
    INTERNAL_SetString(str, Length, length);
  }
  // The INTERNAL_ copy helpers leave Length alone, so it is moved here before the closing quote is
  // placed.
  Length += length;
  Buffer[static_cast<size_t>(Length++)] = '"';
  Buffer[static_cast<size_t>(Length++)] = ':';
  return *this;
}

FastString& FastString::AppendLine(std::string_view str) { return Append(str).Append('\n'); }

FastString& FastString::Random(int32_t length) {
  // Returns before the shared random source is touched, so an empty request does not advance its
  // sequence.
  if (length <= 0) return *this;
  EnsureCapacity(length);
  auto& random = eng::Random::Shared();
  for (int32_t k = 0; k < length; ++k) Buffer[static_cast<size_t>(Length++)] = Digit(random.Range(0, 20));
  return *this;
}

// Walks p back over possible closing braces. In a{0}b with 42, p = 3 matches, the tail b moves
// from 4 to 3, 42 goes to 1, and Length drops from 5 to 4. Bytes in front of p - 2 do not move, so
// the scan can go on from there.
FastString& FastString::ReplaceFormat(int32_t formatIndex, int32_t replacingNumber) {
  const int32_t replacementLength = IntExtension::GetLength(replacingNumber);
  // The index is compared as one character, so a placeholder such as {10} is not recognised.
  const char digit = Digit(formatIndex);
  for (int32_t p = Length - 1; p >= 2; --p) {
    if (Buffer[static_cast<size_t>(p)] != static_cast<char>(END_SIGN) ||
        Buffer[static_cast<size_t>(p - 1)] != digit ||
        Buffer[static_cast<size_t>(p - 2)] != static_cast<char>(START_SIGN)) {
      continue;
    }
    // Only the growth beyond the three placeholder characters is needed. This must come before
    // Buffer.data() is read, since growing replaces the storage.
    EnsureCapacity(replacementLength - 3);
    // The tail moves before the number is written, or a number longer than three characters would
    // overwrite it. Source and target can overlap, hence memmove.
    std::memmove(Buffer.data() + p - 2 + replacementLength, Buffer.data() + p + 1,
                 static_cast<size_t>(Length - p - 1));
    // The returned position is the end of the number, not of the text, so it is not stored in
    // Length.
    IntExtension::Fill(replacingNumber, Buffer, p - 2);
    Length += replacementLength - 3;
  }
  return *this;
}

FastString& FastString::ReplaceFormat(int32_t formatIndex, std::string_view replacingString) {
  const auto replacementLength = static_cast<int32_t>(replacingString.size());
  const char digit = Digit(formatIndex);
  for (int32_t p = Length - 1; p >= 2; --p) {
    if (Buffer[static_cast<size_t>(p)] != static_cast<char>(END_SIGN) ||
        Buffer[static_cast<size_t>(p - 1)] != digit ||
        Buffer[static_cast<size_t>(p - 2)] != static_cast<char>(START_SIGN)) {
      continue;
    }
    EnsureCapacity(replacementLength - 3);
    // An empty replacement pulls the tail three places left, turning a{0}b into ab; the copy below
    // then has nothing to do.
    std::memmove(Buffer.data() + p - 2 + replacementLength, Buffer.data() + p + 1,
                 static_cast<size_t>(Length - p - 1));
    INTERNAL_SetString(replacingString, p - 2, replacementLength);
    Length += replacementLength - 3;
  }
  return *this;
}

// The result is a copy, so it outlives the next Format call. The arguments must not view the
// shared buffer, which is overwritten as the template is appended.
std::string FastString::Format(std::string_view input, std::string_view a) {
  return Get().Append(input).ReplaceFormat(0, a).ToString();
}
// Each pass scans the whole text, inserted arguments included: if a holds {1}, that part is
// replaced by b.
std::string FastString::Format(std::string_view input, std::string_view a, std::string_view b) {
  return Get().Append(input).ReplaceFormat(0, a).ReplaceFormat(1, b).ToString();
}
std::string FastString::Format(std::string_view input, std::string_view a, int32_t b) {
  return Get().Append(input).ReplaceFormat(0, a).ReplaceFormat(1, b).ToString();
}
std::string FastString::Format(std::string_view input, std::string_view a, std::string_view b,
                               std::string_view c) {
  return Get().Append(input).ReplaceFormat(0, a).ReplaceFormat(1, b).ReplaceFormat(2, c).ToString();
}
std::string FastString::Format(std::string_view input, std::string_view a, int32_t b, std::string_view c) {
  return Get().Append(input).ReplaceFormat(0, a).ReplaceFormat(1, b).ReplaceFormat(2, c).ToString();
}
std::string FastString::Format(std::string_view input, std::string_view a, std::string_view b, int32_t c) {
  return Get().Append(input).ReplaceFormat(0, a).ReplaceFormat(1, b).ReplaceFormat(2, c).ToString();
}
// A placeholder without an argument, such as {1} here, stays in the result as written, and an
// argument without a placeholder is ignored.
std::string FastString::Format(std::string_view input, int32_t a) {
  return Get().Append(input).ReplaceFormat(0, a).ToString();
}
// Doubled braces are no escape: {{0}} with 5 for a becomes {5}, and with 1 it becomes {1}, which b
// then replaces.
std::string FastString::Format(std::string_view input, int32_t a, int32_t b) {
  return Get().Append(input).ReplaceFormat(0, a).ReplaceFormat(1, b).ToString();
}
std::string FastString::Format(std::string_view input, int32_t a, std::string_view b) {
  return Get().Append(input).ReplaceFormat(0, a).ReplaceFormat(1, b).ToString();
}
std::string FastString::Format(std::string_view input, int32_t a, int32_t b, int32_t c) {
  return Get().Append(input).ReplaceFormat(0, a).ReplaceFormat(1, b).ReplaceFormat(2, c).ToString();
}

void FastString::INTERNAL_SetString(std::string_view str, int32_t startPosition, int32_t length) {
  // Comes before the range checks, so an empty text is accepted at any position.
  if (length <= 0) return;
  if (length > static_cast<int32_t>(str.size())) throw eng::ArgumentOutOfRange("length");
  // Source and target are both checked before the first byte is written, so a failure leaves
  // Buffer as it was.
  IntExtension::detail::CheckRange(Buffer, startPosition, length);
  CopyChars(Buffer.data() + startPosition, str.data(), length);
}

void FastString::INTERNAL_SetStringLowerFirstChar(std::string_view str, int32_t startPosition,
                                                  int32_t length) {
  // An empty key has no first character to lower.
  if (length <= 0) return;
  if (length > static_cast<int32_t>(str.size())) throw eng::ArgumentOutOfRange("length");
  IntExtension::detail::CheckRange(Buffer, startPosition, length);
  // Lowered in place only when the lowered character keeps its byte length (always for ASCII).
  size_t next = 0;
  // DecodeNext moves next past the first character, so next is then that character's length in
  // bytes.
  const char32_t first = eng::text::DecodeNext(str, next);
  std::string lowered;
  eng::text::AppendUtf8(lowered, eng::text::ToLowerInvariant(first));
  // Callers add the original length to Length, so a lowered form of another size would shift the
  // rest. Such a character, an undecodable one or one cut off by length is kept as it is. For
  // Name, n is written here and ame is copied below.
  if (first != eng::text::kReplacement && lowered.size() == next && static_cast<int32_t>(next) <= length) {
    CopyChars(Buffer.data() + startPosition, lowered.data(), static_cast<int32_t>(next));
  } else {
    next = 0;
  }
  CopyChars(Buffer.data() + startPosition + next, str.data() + next, length - static_cast<int32_t>(next));
}

// --- FastStringReader ---

FastStringReader::FastStringReader(std::string_view str) : Buffer(str.begin(), str.end()) {}

// c is overwritten by skipped characters too, so after false it may hold a trailing space or line
// feed.
bool FastStringReader::Read(char& c) {
  while (_index < static_cast<int32_t>(Buffer.size())) {
    c = Buffer[static_cast<size_t>(_index++)];
    if (c != ' ' && c != '\n') return true;
  }
  return false;
}

char FastStringReader::ReadNext() {
  char c = '\0';
  if (!Read(c)) throw eng::IndexOutOfRange();
  return c;
}

// On success the cursor stands just behind r; on failure the rest of the text has been used up.
bool FastStringReader::FindNext(char r) {
  char c = '\0';
  while (Read(c)) {
    if (c == r) return true;
  }
  return false;
}

bool FastStringReader::ArrayHasNextElement() {
  char c = '\0';
  if (!Read(c)) return false;
  // Read stops one past the character, so one step back lands on it. The spaces before it stay
  // skipped.
  --_index;
  return c != ']';
}

bool FastStringReader::FindQuoted(int32_t& start, int32_t& end) {
  if (!FindNext('"')) return false;
  start = _index;
  if (!FindNext('"')) return false;
  // _index is behind the closing quote, so end is the quote's own position and is exclusive: "ab"
  // at 0 gives start 1 and end 3. Spaces inside the quotes are kept, since callers copy from
  // Buffer by these bounds.
  end = _index - 1;
  return true;
}

std::string FastStringReader::Raw(int32_t from) const {
  return std::string(Buffer.data() + from, static_cast<size_t>(_index - from));
}

std::optional<std::string> FastStringReader::ReadKey() {
  int32_t start = 0;
  int32_t end = 0;
  std::optional<std::string> key;
  // Empty quotes give an empty key, not a missing one, though both produce the same log line.
  if (FindQuoted(start, end)) key.emplace(Buffer.data() + start, static_cast<size_t>(end - start));
  VexaLogger::Log("ReadKey " + key.value_or(std::string()));
  return key;
}

void FastStringReader::ReadNextValue(std::string& value) {
  int32_t start = 0;
  int32_t end = 0;
  // No ':' is looked for: after ReadKey the next quote is taken as the start of the value, so the
  // value must be a quoted one.
  if (!FindQuoted(start, end)) throw eng::ArgumentOutOfRange("length", "The quoted value is not closed.");
  value.assign(Buffer.data() + start, static_cast<size_t>(end - start));
  VexaLogger::Log("ReadNextValue " + value);
}

void FastStringReader::ReadNextValue(bool& value) {
  GoToNextValue();
  // Spaces and line feeds after the ':' are skipped, as every other read does.
  while (_index < static_cast<int32_t>(Buffer.size()) &&
         (Buffer[static_cast<size_t>(_index)] == ' ' || Buffer[static_cast<size_t>(_index)] == '\n')) {
    ++_index;
  }
  // Also catches a missing ':', because the failed search in GoToNextValue leaves the cursor at
  // the end.
  if (_index >= static_cast<int32_t>(Buffer.size())) throw eng::IndexOutOfRange();
  value = Buffer[static_cast<size_t>(_index)] == 't';
  // From 't' it is three steps to the last letter of true, from 'f' four to that of false.
  _index += value ? 3 : 4;
  VexaLogger::Log(value ? "ReadNextValue True" : "ReadNextValue False");
}

void FastStringReader::ReadNextValue(int32_t& value) {
  GoToNextValue();
  const int32_t from = _index;
  char c = '\0';
  // The result can be ignored: at the end of the text c is no terminator, so the ReadNext in the
  // loop raises IndexOutOfRange.
  Read(c);
  const bool negative = c == '-';
  if (negative) c = ReadNext();
  // Unsigned, so too many digits wrap round instead of overflowing a signed number, and
  // -2147483648 can still be built. With no digits before the terminator the value is 0.
  uint32_t result = 0;
  while (c != ',' && c != '}') {
    result = result * 10u + static_cast<uint32_t>(static_cast<unsigned char>(c) - '0');
    c = ReadNext();
  }
  value = static_cast<int32_t>(negative ? 0u - result : result);
  // Raw includes the terminator, so -12 followed by a comma is logged as -12,-12.
  VexaLogger::Log("ReadNextValue " + Raw(from) + IntExtension::ToStringFast(value).str());
}

void FastStringReader::ReadNextValue(float& value) {
  GoToNextValue();
  const int32_t from = _index;
  char c = ReadNext();
  const bool negative = c == '-';
  if (negative) c = ReadNext();
  uint32_t whole = 0;
  uint32_t fraction = 0;
  // Grows tenfold per fraction digit, so leading zeros count: 1.05 gives fraction 5 and divisor
  // 100.
  float divisor = 1.0f;
  bool inFraction = false;
  while (c != ',' && c != '}') {
    const auto digit = static_cast<uint32_t>(static_cast<unsigned char>(c) - '0');
    // Tested before digit is used, since the digit computed for '.' has no meaning.
    if (c == '.') {
      inFraction = true;
    } else if (inFraction) {
      fraction = fraction * 10u + digit;
      divisor *= 10.0f;
    } else {
      whole = whole * 10u + digit;
    }
    c = ReadNext();
  }
  // Each part passes through int32_t, so neither may exceed 2147483647. 12.25 is put together as
  // 12 + 25 / 100.
  float result = static_cast<float>(static_cast<int32_t>(whole)) +
                 static_cast<float>(static_cast<int32_t>(fraction)) / divisor;
  // The sign is applied last, so -0.5 stays negative although its whole part is 0.
  value = negative ? -result : result;
  VexaLogger::Log("ReadNextValue " + Raw(from) + eng::text::FloatToString(value));
}

}  // namespace vexa
