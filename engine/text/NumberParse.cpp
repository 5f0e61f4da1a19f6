/*
 * Turns text into 32- and 64-bit integers, floats and doubles under a culture's symbols. Each
 * public function calls one of two templates, which trim white space, read the sign and then the
 * digits, and report an Outcome. Integers are accumulated digit by digit against a limit, while
 * floating text is rewritten in a culture-free form and handed to std::from_chars. The Try
 * functions reduce the Outcome to a bool, and the others pass it through Throwing, which returns
 * the value or raises. The output value is written only on success.
 */
#include "engine/text/NumberParse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/text/CaseMap.h"
#include "engine/text/Utf.h"

namespace eng::text {
namespace {

enum class Outcome { Ok, Malformed, Overflow };

// An empty t never matches: a culture symbol may be empty, and a match of length zero would keep
// the separator loops from advancing. Needs i <= s.size(), since the subtraction is unsigned.
bool StartsWithAt(std::string_view s, size_t i, std::string_view t) {
  return !t.empty() && s.size() - i >= t.size() && s.compare(i, t.size(), t) == 0;
}

// White space may take several bytes, so whole characters are decoded and i moves only past those
// that qualify.
size_t SkipWhite(std::string_view s, size_t i) {
  while (i < s.size()) {
    size_t next = i;
    if (!IsWhiteSpace(DecodeNext(s, next))) break;
    i = next;
  }
  return i;
}

// The text between optional white space, per the styles; false when white space is not allowed.
bool Strip(std::string_view& s, NumberStyles styles) {
  size_t b = SkipWhite(s, 0);
  if (b != 0 && !HasStyle(styles, NumberStyles::AllowLeadingWhite)) return false;
  size_t e = s.size();
  // Walks backwards by character: p steps over UTF-8 continuation bytes (10xxxxxx) to a lead byte.
  // The q != e test stops the trim when the character decoded there doesn't end exactly at e, as
  // with stray continuation bytes.
  while (e > b) {
    size_t p = e - 1;
    while (p > b && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) --p;
    size_t q = p;
    if (!IsWhiteSpace(DecodeNext(s, q)) || q != e) break;
    e = p;
  }
  if (e != s.size() && !HasStyle(styles, NumberStyles::AllowTrailingWhite)) return false;
  s = s.substr(b, e - b);
  return true;
}

// Reads the sign; returns the index after it.
size_t ReadSign(std::string_view s, NumberStyles styles, const Culture& c, bool& negative) {
  negative = false;
  if (!HasStyle(styles, NumberStyles::AllowLeadingSign)) return 0;
  if (StartsWithAt(s, 0, c.negativeSign)) {
    negative = true;
    return c.negativeSign.size();
  }
  if (StartsWithAt(s, 0, c.positiveSign)) return c.positiveSign.size();
  return 0;
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

template <typename T>
Outcome ParseInteger(std::string_view s, T& result, NumberStyles styles, const Culture& c) {
  using U = std::make_unsigned_t<T>;
  if (!Strip(s, styles) || s.empty()) return Outcome::Malformed;
  // No sign or prefix is read here, so "-1" and "0x1F" are malformed.
  if (HasStyle(styles, NumberStyles::AllowHexSpecifier)) {
    U v = 0;
    for (char ch : s) {
      int d = HexDigit(ch);
      if (d < 0) return Outcome::Malformed;
      // The top four bits must be free before the shift. Leading zeros therefore cost nothing, and
      // for 32 bits "80000000" fits and gives the minimum value, while "100000000" overflows.
      if (v > (std::numeric_limits<U>::max() >> 4)) return Outcome::Overflow;
      v = static_cast<U>((v << 4) | static_cast<U>(d));
    }
    result = static_cast<T>(v);  // hex text is the bit pattern
    return Outcome::Ok;
  }
  bool negative = false;
  size_t i = ReadSign(s, styles, c, negative);
  bool thousands = HasStyle(styles, NumberStyles::AllowThousands);
  // The negative range reaches one further: 2147483648 against 2147483647 for 32 bits.
  const U limit = negative ? static_cast<U>(std::numeric_limits<T>::max()) + 1
                           : static_cast<U>(std::numeric_limits<T>::max());
  U v = 0;
  int digits = 0;
  bool overflow = false;
  while (i < s.size()) {
    char ch = s[i];
    if (ch >= '0' && ch <= '9') {
      U d = static_cast<U>(ch - '0');
      // Tests v * 10 + d > limit without computing it. With limit 2147483647 and v 214748364, d =
      // 7 gives a bound of 214748364 and passes; d = 8 gives 214748363 and overflows. Scanning
      // goes on after an overflow so that a later bad character still counts as malformed.
      if (v > (limit - d) / 10) overflow = true;
      if (!overflow) v = static_cast<U>(v * 10 + d);
      ++digits;
      ++i;
    } else if (thousands && digits > 0 && StartsWithAt(s, i, c.groupSeparator)) {
      i += c.groupSeparator.size();
    } else {
      return Outcome::Malformed;
    }
  }
  if (digits == 0) return Outcome::Malformed;
  if (overflow) return Outcome::Overflow;
  // Negating in the unsigned type lets the minimum value through, whose magnitude T can't hold.
  result = negative ? static_cast<T>(0 - v) : static_cast<T>(v);
  return Outcome::Ok;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return !a.empty() && ToUpperInvariant(a) == ToUpperInvariant(b);
}

// Floating text to a canonical "[-]digits.digitsE[-]exp" for from_chars.
template <typename T>
Outcome ParseFloating(std::string_view s, T& result, NumberStyles styles, const Culture& c) {
  if (!Strip(s, styles) || s.empty()) return Outcome::Malformed;
  const Culture& inv = Culture::Invariant();
  // Symbols are compared before any sign is read, because the negative infinity symbol carries its
  // own.
  for (const Culture* k : {&c, &inv}) {
    if (EqualsIgnoreCase(s, k->nanSymbol)) {
      result = std::numeric_limits<T>::quiet_NaN();
      return Outcome::Ok;
    }
    if (EqualsIgnoreCase(s, k->positiveInfinity)) {
      result = std::numeric_limits<T>::infinity();
      return Outcome::Ok;
    }
    if (EqualsIgnoreCase(s, k->negativeInfinity)) {
      result = -std::numeric_limits<T>::infinity();
      return Outcome::Ok;
    }
  }
  bool negative = false;
  size_t i = ReadSign(s, styles, c, negative);
  // A positive sign is not copied, as from_chars rejects a leading '+'. With ',' for decimals,
  // "-1,5" becomes "-1.5e0".
  std::string canon;
  if (negative) canon.push_back('-');
  int digits = 0;
  int intDigits = 0;
  bool point = false;
  while (i < s.size()) {
    char ch = s[i];
    if (ch >= '0' && ch <= '9') {
      canon.push_back(ch);
      ++digits;
      if (!point) ++intDigits;
      ++i;
    } else if (!point && HasStyle(styles, NumberStyles::AllowDecimalPoint) &&
               StartsWithAt(s, i, c.decimalSeparator)) {
      point = true;
      canon.push_back('.');
      i += c.decimalSeparator.size();
    } else if (!point && HasStyle(styles, NumberStyles::AllowThousands) && intDigits > 0 &&
               StartsWithAt(s, i, c.groupSeparator)) {
      i += c.groupSeparator.size();
    } else {
      break;
    }
  }
  if (digits == 0) return Outcome::Malformed;
  int64_t exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E') && HasStyle(styles, NumberStyles::AllowExponent)) {
    ++i;
    bool expNegative = false;
    if (StartsWithAt(s, i, c.negativeSign)) {
      expNegative = true;
      i += c.negativeSign.size();
    } else if (StartsWithAt(s, i, c.positiveSign)) {
      i += c.positiveSign.size();
    }
    int expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      // Stops growing at six digits, far beyond either type's range, so a long exponent can't
      // overflow; the remaining digits are still consumed.
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
      ++expDigits;
      ++i;
    }
    if (expDigits == 0) return Outcome::Malformed;
    if (expNegative) exponent = -exponent;
  }
  if (i != s.size()) return Outcome::Malformed;
  canon += 'e';
  canon += std::to_string(exponent);
  T value{};
  auto r = std::from_chars(canon.data(), canon.data() + canon.size(), value, std::chars_format::general);
  // from_chars reports too large and too small alike, so the decimal order of the first non-zero
  // digit tells them apart. "12e400" gives 2 - 1 - 0 + 400 = 401, an overflow; "0.001e-400" gives
  // 1 - 1 - 3 - 400 = -403, a zero. Zero itself is in range, so such a digit exists here.
  if (r.ec == std::errc::result_out_of_range) {
    // Tiny magnitudes read as zero; large ones overflow. The first significant digit decides.
    size_t first = canon.find_first_of("123456789");
    size_t start = negative ? 1 : 0;
    int64_t index = 0;  // index of that digit among the digits
    for (size_t k = start; k < first; ++k) {
      if (canon[k] != '.') ++index;
    }
    int64_t order = static_cast<int64_t>(intDigits) - 1 - index + exponent;
    if (order >= 0) return Outcome::Overflow;
    value = 0;
    // Keeps the sign: "-1e-400" reads as negative zero.
    if (negative) value = -value;
  } else if (r.ec != std::errc() || r.ptr != canon.data() + canon.size()) {
    return Outcome::Malformed;
  }
  result = value;
  return Outcome::Ok;
}

// typeName brings its own article ("an Int32"), and text is the caller's untrimmed input.
template <typename T>
T Throwing(Outcome o, T value, std::string_view text, const char* typeName) {
  if (o == Outcome::Ok) return value;
  if (o == Outcome::Overflow)
    throw Overflow(std::string("Value was either too large or too small for ") + typeName + ".");
  throw FormatError("The input string '" + std::string(text) + "' was not in a correct format.");
}

}  // namespace

bool TryParseInt32(std::string_view text, int32_t& result, NumberStyles styles, const Culture& culture) {
  return ParseInteger(text, result, styles, culture) == Outcome::Ok;
}
bool TryParseInt64(std::string_view text, int64_t& result, NumberStyles styles, const Culture& culture) {
  return ParseInteger(text, result, styles, culture) == Outcome::Ok;
}
bool TryParseDouble(std::string_view text, double& result, NumberStyles styles, const Culture& culture) {
  return ParseFloating(text, result, styles, culture) == Outcome::Ok;
}
// Converts straight to float, so the digits are rounded once and the range is float's: "1e39"
// fails here but succeeds as a double.
bool TryParseFloat(std::string_view text, float& result, NumberStyles styles, const Culture& culture) {
  return ParseFloating(text, result, styles, culture) == Outcome::Ok;
}

int32_t ParseInt32(std::string_view text, NumberStyles styles, const Culture& culture) {
  int32_t v = 0;
  Outcome o = ParseInteger(text, v, styles, culture);
  return Throwing(o, v, text, "an Int32");
}
int64_t ParseInt64(std::string_view text, NumberStyles styles, const Culture& culture) {
  int64_t v = 0;
  Outcome o = ParseInteger(text, v, styles, culture);
  return Throwing(o, v, text, "an Int64");
}
double ParseDouble(std::string_view text, NumberStyles styles, const Culture& culture) {
  double v = 0;
  Outcome o = ParseFloating(text, v, styles, culture);
  return Throwing(o, v, text, "a Double");
}
float ParseFloat(std::string_view text, NumberStyles styles, const Culture& culture) {
  float v = 0;
  Outcome o = ParseFloating(text, v, styles, culture);
  return Throwing(o, v, text, "a Single");
}

}  // namespace eng::text
