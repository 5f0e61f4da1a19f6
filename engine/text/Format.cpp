/*
 * Turns numbers and other arguments into culture-dependent text, singly through ToString or inside
 * a composite string through AppendFormat. A number's format is first tried as a standard one, a
 * letter with an optional precision, and otherwise read as a custom pattern. Layouts that round
 * work on Decimal, an exact digit string, and the sign is settled after rounding, so that -0.001
 * as F2 gives "0.00". Default and round-trip text of floating values start from ready-made digits
 * instead. Everything is appended to the caller's string, so text written before a FormatError
 * stays there.
 */
#include "engine/text/Format.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/text/NumberText.h"
#include "engine/text/Utf.h"

namespace eng::text {
namespace {

[[noreturn]] void BadFormat() { throw FormatError("Format specifier was invalid."); }
[[noreturn]] void BadComposite() { throw FormatError("Input string was not in a correct format."); }

// An exact decimal value: 0.digits x 10^point. digits has no leading or trailing zeros; empty
// digits is zero.
struct Decimal {
  // Rounding to zero leaves this flag set, so code that writes a sign also checks IsZero.
  bool negative = false;
  std::string digits;
  // Place of the decimal point relative to the first digit: 12.5 is "125" with point 2, and 0.05
  // is "5" with point -1. Zero has point 0.
  int point = 0;

  [[nodiscard]] bool IsZero() const { return digits.empty(); }
  // Digit at position k of the fixed form counted from the first digit (0 beyond the digits).
  [[nodiscard]] char At(int k) const {
    // Out-of-range positions on both sides read as '0', so callers can walk past the stored digits
    // to pad, or start at a negative k for the zeros after the point in 0.05.
    return k >= 0 && k < static_cast<int>(digits.size()) ? digits[k] : '0';
  }
};

// Restores the invariant of Decimal. Each leading zero dropped lowers point by one, while trailing
// zeros go without touching it: "00120" with point 3 becomes "12" with point 1, still 1.2.
void Normalize(Decimal& d) {
  size_t lead = d.digits.find_first_not_of('0');
  if (lead == std::string::npos) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  d.digits.erase(0, lead);
  d.point -= static_cast<int>(lead);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

// The digits are taken as a whole number, so point equals their count before trailing zeros go:
// 1200 ends as "12" with point 4. The buffer has room for the 20 digits of the largest uint64_t.
Decimal FromUnsigned(uint64_t v, bool negative) {
  Decimal d;
  d.negative = negative;
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  d.digits.assign(buf, r.ptr);
  d.point = static_cast<int>(d.digits.size());
  Normalize(d);
  return d;
}

// Every decimal digit of a finite double, from its exact binary value.
Decimal FromDouble(double v) {
  Decimal d;
  d.negative = std::signbit(v);
  double a = std::fabs(v);
  // Zero returns with empty digits but keeps the sign bit, so -0.0 is a negative zero here.
  if (a == 0) return d;
  int exp2 = 0;
  std::frexp(a, &exp2);
  // a = m * 2^(exp2 - 53) with an integer m, so 53 - exp2 fraction digits are exact.
  int precision = 53 - exp2;
  if (precision < 0) precision = 0;
  // The smallest double is 2^-1074 and needs 1074 fraction digits, so this cap drops no nonzero
  // digit.
  if (precision > 1100) precision = 1100;
  // The extra 330 characters hold the integer part, at most 309 digits, and the point.
  std::string buf(static_cast<size_t>(precision) + 330, '\0');
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, precision);
  std::string_view text(buf.data(), static_cast<size_t>(r.ptr - buf.data()));
  size_t dot = text.find('.');
  // With precision 0 no point is printed, so the whole text is the integer part.
  if (dot == std::string_view::npos) {
    d.digits.assign(text);
    d.point = static_cast<int>(text.size());
  } else {
    d.digits.assign(text.substr(0, dot));
    d.digits.append(text.substr(dot + 1));
    d.point = static_cast<int>(dot);
  }
  Normalize(d);
  return d;
}

// Keeps the first `keep` digits; the rest rounds half away from zero (the digits are exact, so
// a first dropped digit of 5 or more is at least half a unit).
void RoundKeep(Decimal& d, int keep) {
  int size = static_cast<int>(d.digits.size());
  // There are no digits to drop, and At supplies any zeros the layout needs.
  if (keep >= size) return;
  // The rounding place lies more than one position above the first digit, so the value is below
  // half a unit: 0.004 to one decimal has keep -1 and becomes zero.
  if (keep < 0) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  // A keep of 0 is valid and looks at the first digit: 0.06 to one decimal drops the 6, rounds up
  // and becomes 0.1.
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    // The carry ran through every kept digit, so a new leading 1 moves the point: 9.96 to one
    // decimal keeps "99", turns it into "100" with point 2 and normalizes to 10.
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      d.point += 1;
    } else {
      d.digits[i] += 1;
    }
  }
  Normalize(d);
}

// point counts the integer digits, so adding the decimals gives the digits to keep: 1.25 to one
// decimal has point 1, keeps 2 digits and becomes 1.3. Since the digits are exact, the double
// written 2.675 lies just below the half and gives 2.67.
void RoundFraction(Decimal& d, int decimals) { RoundKeep(d, d.point + decimals); }

void AppendGrouped(std::string& out, std::string_view intDigits, const Culture& c) {
  size_t n = intDigits.size();
  for (size_t i = 0; i < n; ++i) {
    out.push_back(intDigits[i]);
    // Groups are counted from the right: a separator follows a digit when a nonzero multiple of
    // three digits is still to come, so "1234567" gives "1,234,567".
    size_t rest = n - 1 - i;
    if (rest > 0 && rest % 3 == 0) out += c.groupSeparator;
  }
}

// Magnitude in fixed form with exactly `decimals` fraction digits (already rounded).
std::string FixedBody(const Decimal& d, int decimals, bool grouped, const Culture& c) {
  std::string intDigits;
  // Values below one have no integer digits of their own and show a single "0".
  if (d.point > 0) {
    for (int k = 0; k < d.point; ++k) intDigits.push_back(d.At(k));
  } else {
    intDigits = "0";
  }
  std::string out;
  if (grouped) {
    AppendGrouped(out, intDigits, c);
  } else {
    out = intDigits;
  }
  if (decimals > 0) {
    out += c.decimalSeparator;
    for (int j = 0; j < decimals; ++j) out.push_back(d.At(d.point + j));
  }
  return out;
}

// The body and symbols are inserted as they are and not scanned again, so an 'n' or '-' inside
// them has no special meaning. With "-$n" a body of "1,234.50" gives "-$1,234.50".
void AppendPattern(std::string& out, std::string_view pattern, std::string_view body, const Culture& c) {
  for (char ch : pattern) {
    switch (ch) {
      case 'n':
        out += body;
        break;
      case '$':
        out += c.currencySymbol;
        break;
      case '%':
        out += c.percentSymbol;
        break;
      case '-':
        out += c.negativeSign;
        break;
      default:
        out.push_back(ch);
    }
  }
}

// minDigits pads with zeros on the left and longer exponents are kept whole: 5 gives "E+05" with 2
// and "E+005" with 3.
void AppendExponent(std::string& out, int e, char letter, int minDigits, bool plusSign, const Culture& c) {
  out.push_back(letter);
  if (e < 0) {
    out += c.negativeSign;
    e = -e;
  } else if (plusSign) {
    out += c.positiveSign;
  }
  std::string digits = std::to_string(e);
  for (int i = static_cast<int>(digits.size()); i < minDigits; ++i) out.push_back('0');
  out += digits;
}

// General form of already rounded digits: fixed while -5 < exponent < threshold, else d.dddE+XX.
void AppendGeneralDigits(std::string& out, const Decimal& d, int threshold, char expLetter,
                         const Culture& c) {
  // Zero is written without a sign here; a caller that wants "-0" has to write the sign itself.
  if (d.IsZero()) {
    out.push_back('0');
    return;
  }
  if (d.negative) out += c.negativeSign;
  // Exponent of the scientific form d.ddd, one less than point because Decimal puts the point
  // before the first digit.
  int e = d.point - 1;
  int size = static_cast<int>(d.digits.size());
  // 0.00012 has exponent -4 and stays fixed, while 0.000012 has -5 and becomes "1.2E-05". At the
  // upper end, 12345 rounded to three digits with threshold 3 becomes "1.23E+04".
  if (e > -5 && e < threshold) {
    if (d.point > 0) {
      for (int k = 0; k < d.point; ++k) out.push_back(d.At(k));
    } else {
      out.push_back('0');
    }
    if (size > d.point) {
      out += c.decimalSeparator;
      // For values below one k starts at zero or less, and At yields the zeros between the
      // separator and the first digit.
      for (int k = d.point; k < size; ++k) out.push_back(d.At(k));
    }
  } else {
    out.push_back(d.digits[0]);
    if (size > 1) {
      out += c.decimalSeparator;
      out.append(d.digits, 1, std::string::npos);
    }
    AppendExponent(out, e, expLetter, 2, true, c);
  }
}

constexpr int kMaxPrecision = 999;

// Standard format: one letter and a precision (-1 when absent). A precision above kMaxPrecision
// raises FormatError rather than building an enormous text.
bool ParseStandard(std::string_view f, char& letter, int& precision) {
  if (f.empty() || !((f[0] >= 'A' && f[0] <= 'Z') || (f[0] >= 'a' && f[0] <= 'z'))) return false;
  // At most nine digits follow the letter, so the precision below cannot overflow an int. Longer
  // texts are taken as custom patterns.
  if (f.size() > 10) return false;
  int p = -1;
  for (size_t i = 1; i < f.size(); ++i) {
    if (f[i] < '0' || f[i] > '9') return false;
    p = (p < 0 ? 0 : p * 10) + (f[i] - '0');
  }
  if (p > kMaxPrecision) BadFormat();
  letter = f[0];
  precision = p;
  return true;
}

// Formats shared by integers and floating values (F, N, C, P, E) and the custom patterns.
bool AppendCommonStandard(std::string& out, Decimal d, char letter, int precision, const Culture& c) {
  char upper = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
  switch (upper) {
    case 'F':
    case 'N': {
      int decimals = precision >= 0 ? precision : c.numberDecimalDigits;
      RoundFraction(d, decimals);
      std::string body = FixedBody(d, decimals, upper == 'N', c);
      // Tested after rounding, so a negative value that has become zero prints no sign. N follows
      // the culture's negative pattern, while F puts the sign straight before the digits.
      if (d.negative && !d.IsZero()) {
        if (upper == 'N') {
          AppendPattern(out, c.numberNegativePattern, body, c);
        } else {
          out += c.negativeSign;
          out += body;
        }
      } else {
        out += body;
      }
      return true;
    }
    case 'C': {
      int decimals = precision >= 0 ? precision : c.currencyDecimalDigits;
      RoundFraction(d, decimals);
      std::string body = FixedBody(d, decimals, true, c);
      AppendPattern(out, d.negative && !d.IsZero() ? c.currencyNegativePattern : c.currencyPositivePattern,
                    body, c);
      return true;
    }
    case 'P': {
      int decimals = precision >= 0 ? precision : c.percentDecimalDigits;
      // Moving the point multiplies by 100 without rounding: 0.1234 becomes 12.34. Zero must keep
      // point 0, or FixedBody would print two integer zeros.
      if (!d.IsZero()) d.point += 2;
      RoundFraction(d, decimals);
      std::string body = FixedBody(d, decimals, true, c);
      AppendPattern(out, d.negative && !d.IsZero() ? c.percentNegativePattern : c.percentPositivePattern,
                    body, c);
      return true;
    }
    case 'E': {
      int decimals = precision >= 0 ? precision : 6;
      // One digit stands before the separator, so decimals + 1 are kept: 12345.678 as E2 keeps
      // "123" and gives "1.23E+004".
      RoundKeep(d, decimals + 1);
      if (d.negative && !d.IsZero()) out += c.negativeSign;
      out.push_back(d.IsZero() ? '0' : d.digits[0]);
      if (decimals > 0) {
        out += c.decimalSeparator;
        for (int k = 1; k <= decimals; ++k) out.push_back(d.At(k));
      }
      // Zero has point 0, which would give exponent -1, so it is set to 0 explicitly. The original
      // letter is passed on to keep its case.
      AppendExponent(out, d.IsZero() ? 0 : d.point - 1, letter, 3, true, c);
      return true;
    }
    default:
      return false;
  }
}

// ---- custom patterns ----

struct Section {
  // A view into the caller's format string, which must outlive the section.
  std::string_view text;
  int intPlaceholders = 0;
  // Counted from the first '0' up to the point, so "#0#" requires two integer digits.
  int minIntDigits = 0;
  int fracPlaceholders = 0;
  // Counted from the point through the last '0', so "0.0#0#" requires three fraction digits.
  int minFracDigits = 0;
  bool grouped = false;
  int scale = 0;  // powers of ten applied to the value (percent, per mille, scaling commas)
  bool hasPoint = false;
};

// Splits at no more than two semicolons, for the positive, negative and zero sections; a later one
// stays in the third section as text. Quoted or escaped semicolons do not split. The result has at
// least one entry, which AppendCustom relies on.
std::vector<std::string_view> SplitSections(std::string_view f) {
  std::vector<std::string_view> out;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    char ch = f[i];
    if (quote) {
      if (ch == quote) quote = 0;
    } else if (ch == '\\') {
      ++i;
    } else if (ch == '"' || ch == '\'') {
      quote = ch;
    } else if (ch == ';' && out.size() < 2) {
      out.push_back(f.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(f.substr(start));
  return out;
}

bool IsPermille(std::string_view s, size_t i) { return s.substr(i, 3) == "\xe2\x80\xb0"; }

// First of two passes over a section: it counts placeholders and scaling before any digit is
// written. It must skip quotes and escapes just as the output loop of AppendCustom does, or the
// counts would not match the placeholders met there. For "#,##0.00" it finds four integer places
// with one required, grouping, and two required fraction digits.
Section Analyze(std::string_view text) {
  Section s;
  s.text = text;
  int firstZero = -1;
  int lastFracZero = -1;
  int pendingCommas = 0;
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (quote) {
      if (ch == quote) quote = 0;
      continue;
    }
    switch (ch) {
      case '\\':
        ++i;
        break;
      case '"':
      case '\'':
        quote = ch;
        break;
      case '0':
      case '#':
        if (s.hasPoint) {
          if (ch == '0') lastFracZero = s.fracPlaceholders;
          ++s.fracPlaceholders;
        } else {
          // A comma with an integer placeholder on both sides means grouping, and its exact place
          // does not matter. Until a later placeholder appears it stays pending, since it could
          // still be a scaling comma.
          if (pendingCommas > 0) {
            s.grouped = true;
            pendingCommas = 0;
          }
          if (ch == '0' && firstZero < 0) firstZero = s.intPlaceholders;
          ++s.intPlaceholders;
        }
        break;
      case ',':
        if (!s.hasPoint && s.intPlaceholders > 0) ++pendingCommas;
        break;
      case '.':
        if (!s.hasPoint) {
          s.hasPoint = true;
          // Commas right before the point each divide by a thousand.
          s.scale -= 3 * pendingCommas;
          pendingCommas = 0;
        }
        break;
      case '%':
        s.scale += 2;
        break;
      default:
        if (IsPermille(text, i)) s.scale += 3;
        break;
    }
  }
  // The same scaling for a section without a point: "0,," shifts by -6, so 12345678 prints as 12.
  // After a point the count is already zero.
  s.scale -= 3 * pendingCommas;
  s.minIntDigits = firstZero >= 0 ? s.intPlaceholders - firstZero : 0;
  s.minFracDigits = lastFracZero + 1;
  return s;
}

void AppendCustom(std::string& out, const Decimal& value, std::string_view format, const Culture& c) {
  std::vector<std::string_view> sections = SplitSections(format);
  bool explicitNegative = false;
  std::string_view chosen = sections[0];
  // The negative section is chosen by the value before scaling and rounding. An empty one falls
  // back to the first section with an automatic sign.
  if (value.negative && !value.IsZero() && sections.size() >= 2 && !sections[1].empty()) {
    chosen = sections[1];
    explicitNegative = true;
  }
  Section s = Analyze(chosen);
  Decimal d = value;
  // Zero keeps point 0; a shifted point would produce extra integer zeros below.
  if (!d.IsZero()) d.point += s.scale;
  RoundFraction(d, s.fracPlaceholders);
  // Tested after rounding, so 0.001 with two decimals also uses the zero section. The new
  // section's scale need not be applied, as d is already zero.
  if (d.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
    explicitNegative = true;  // the zero section carries its own text, no sign
    s = Analyze(sections[2]);
  }

  std::string intDigits;
  // Values below one give no integer digits, so "#.##" shows 0.5 as ".5" and a '0' placeholder is
  // needed for the leading zero.
  for (int k = 0; k < d.point; ++k) intDigits.push_back(d.At(k));
  while (static_cast<int>(intDigits.size()) < s.minIntDigits) intDigits.insert(intDigits.begin(), '0');
  std::string fracDigits;
  for (int j = 0; j < s.fracPlaceholders; ++j) fracDigits.push_back(d.At(d.point + j));
  // Trailing zeros go only as far as the required digits: 1.5 with "0.00#" starts as "500" and
  // ends as "50".
  while (static_cast<int>(fracDigits.size()) > s.minFracDigits && fracDigits.back() == '0')
    fracDigits.pop_back();

  std::string body;
  const int n = static_cast<int>(intDigits.size());
  auto emitIntDigit = [&](int k) {
    body.push_back(intDigits[k]);
    int rest = n - 1 - k;
    // Group places depend on the number's own digits, so separators also fall correctly among
    // digits beyond the placeholders.
    if (s.grouped && rest > 0 && rest % 3 == 0) body += c.groupSeparator;
  };
  int intSeen = 0;
  int fracSeen = 0;
  bool inFraction = false;
  bool intEmitted = false;
  // Serves sections without integer placeholders, such as ".00", where 12.5 still has to show its
  // 12. The flag keeps the digits from being written twice.
  auto emitAllIntOnce = [&]() {
    if (intEmitted) return;
    intEmitted = true;
    for (int k = 0; k < n; ++k) emitIntDigit(k);
  };
  std::string_view t = s.text;
  char quote = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    char ch = t[i];
    if (quote) {
      if (ch == quote) {
        quote = 0;
      } else {
        body.push_back(ch);
      }
      continue;
    }
    switch (ch) {
      case '\\':
        // The escaped character is copied literally; a backslash at the very end writes nothing.
        if (i + 1 < t.size()) body.push_back(t[++i]);
        break;
      case '"':
      case '\'':
        quote = ch;
        break;
      case '0':
      case '#':
        if (inFraction) {
          // Placeholders past the trimmed digits write nothing, but still count as seen.
          if (fracSeen < static_cast<int>(fracDigits.size())) body.push_back(fracDigits[fracSeen]);
          ++fracSeen;
        } else {
          // Aligns digits with placeholders from the right. With "###-####" and 5551234 k runs
          // from 0 to 6 and gives "555-1234". A shorter number makes k negative at first, and
          // those placeholders stay empty.
          int k = n - s.intPlaceholders + intSeen;
          if (intSeen == 0) {
            intEmitted = true;
            // With "0-00" and 12345 the first placeholder has k = 2, so "12" goes out ahead of it
            // and the result is "123-45".
            for (int e = 0; e < k; ++e) emitIntDigit(e);  // digits beyond the placeholders
          }
          if (k >= 0) emitIntDigit(k);
          ++intSeen;
        }
        break;
      case ',':
        break;
      case '.':
        if (!inFraction) {
          inFraction = true;
          if (s.intPlaceholders == 0) emitAllIntOnce();
          // No fraction digits, no separator: "0.##" shows 3 as "3".
          if (!fracDigits.empty()) body += c.decimalSeparator;
        } else {
          body.push_back(ch);
        }
        break;
      case '%':
        body += c.percentSymbol;
        break;
      default:
        body.push_back(ch);
        break;
    }
  }
  if (s.intPlaceholders == 0) emitAllIntOnce();
  // The sign goes before the whole body, literals included, so -5 with "$0" gives "-$5".
  if (d.negative && !d.IsZero() && !explicitNegative) out += c.negativeSign;
  out += body;
}

bool AppendNonFinite(std::string& out, double value, const Culture& c) {
  if (std::isnan(value)) {
    out += c.nanSymbol;
    return true;
  }
  if (std::isinf(value)) {
    out += value > 0 ? c.positiveInfinity : c.negativeInfinity;
    return true;
  }
  return false;
}

// Default text from NumberText, with the culture's separator and sign.
void AppendDefaultFloating(std::string& out, double value, bool isFloat, bool lowerE, const Culture& c) {
  // The double holds a widened float exactly, so casting back recovers the original value and its
  // shorter text.
  std::string s = isFloat ? FloatToString(static_cast<float>(value)) : DoubleToString(value);
  for (char ch : s) {
    if (ch == '.') {
      out += c.decimalSeparator;
    } else if (ch == '-') {
      out += c.negativeSign;
    } else if (ch == 'E' && lowerE) {
      out.push_back('e');
    } else {
      out.push_back(ch);
    }
  }
}

// Shortest text that reads back to the same value, laid out as the general form.
void AppendRoundTrip(std::string& out, double value, bool isFloat, const Culture& c) {
  char buf[64];
  std::to_chars_result r =
      isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value), std::chars_format::scientific)
              : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
  Decimal d;
  size_t i = 0;
  if (text[i] == '-') {
    d.negative = true;
    ++i;
  }
  // Scientific output of a finite value has an 'e', so callers must have dealt with NaN and
  // infinity first.
  size_t e = text.find('e');
  for (; i < e; ++i) {
    if (text[i] != '.') d.digits.push_back(text[i]);
  }
  int exp10 = 0;
  // from_chars accepts a minus but no plus, so a '+' is stepped over.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exp10);
  // Scientific text has one digit before the point and Decimal has none, hence the extra one:
  // 1.5e+03 becomes "15" with point 4.
  d.point = exp10 + 1;
  Normalize(d);
  // AppendGeneralDigits omits the sign of zero, so it is written here and -0.0 gives "-0".
  if (d.IsZero() && std::signbit(value)) {
    out += c.negativeSign;
  }
  AppendGeneralDigits(out, d, isFloat ? 7 : 15, 'E', c);
}

}  // namespace

void AppendSigned(std::string& out, int64_t value, int integerBytes, std::string_view format,
                  const Culture& c) {
  char letter = 0;
  int precision = -1;
  // Negating as unsigned also works for INT64_MIN, whose magnitude does not fit an int64_t.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  if (format.empty()) {
    if (value < 0) out += c.negativeSign;
    out += std::to_string(magnitude);
    return;
  }
  if (ParseStandard(format, letter, precision)) {
    switch (letter) {
      case 'D':
      case 'd': {
        if (value < 0) out += c.negativeSign;
        std::string digits = std::to_string(magnitude);
        // Precision is a minimum digit count that leaves out the sign: -5 as D3 gives "-005".
        for (int i = static_cast<int>(digits.size()); i < precision; ++i) out.push_back('0');
        out += digits;
        return;
      }
      case 'X':
      case 'x': {
        uint64_t bits = static_cast<uint64_t>(value);
        // Cuts the sign extension down to the argument's own width, so -1 with 4 bytes gives
        // FFFFFFFF. Eight bytes skip the mask, because shifting by 64 bits is undefined.
        if (integerBytes < 8) bits &= (uint64_t{1} << (8 * integerBytes)) - 1;
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
        for (int i = static_cast<int>(r.ptr - buf); i < precision; ++i) out.push_back('0');
        // to_chars writes lowercase hex, and subtracting 32 turns ASCII 'a' to 'f' into capitals.
        for (char* p = buf; p != r.ptr; ++p)
          out.push_back(letter == 'X' && *p >= 'a' ? static_cast<char>(*p - 32) : *p);
        return;
      }
      case 'G':
      case 'g': {
        // G0 means the same as G: all digits, with no exponent.
        if (precision <= 0) {
          if (value < 0) out += c.negativeSign;
          out += std::to_string(magnitude);
          return;
        }
        Decimal d = FromUnsigned(magnitude, value < 0);
        RoundKeep(d, precision);
        AppendGeneralDigits(out, d, precision, letter == 'G' ? 'E' : 'e', c);
        return;
      }
      default:
        if (AppendCommonStandard(out, FromUnsigned(magnitude, value < 0), letter, precision, c)) return;
        BadFormat();
    }
  }
  AppendCustom(out, FromUnsigned(magnitude, value < 0), format, c);
}

void AppendUnsigned(std::string& out, uint64_t value, std::string_view format, const Culture& c) {
  // Values in the signed range share AppendSigned, and the sign branches there are never taken.
  if (value <= static_cast<uint64_t>(INT64_MAX)) {
    AppendSigned(out, static_cast<int64_t>(value), 8, format, c);
    return;
  }
  // Beyond the signed range: the same formats on the magnitude (X is the bits themselves).
  char letter = 0;
  int precision = -1;
  if (format.empty()) {
    out += std::to_string(value);
    return;
  }
  if (ParseStandard(format, letter, precision)) {
    if (letter == 'X' || letter == 'x') {
      // The cast may give a negative number, but hex output converts it back to the same 64 bits.
      AppendSigned(out, static_cast<int64_t>(value), 8, format, c);
      return;
    }
    bool isD = letter == 'D' || letter == 'd';
    if (isD || ((letter == 'G' || letter == 'g') && precision <= 0)) {
      std::string digits = std::to_string(value);
      // Only D pads; for G the loop ends at once.
      for (int i = static_cast<int>(digits.size()); isD && i < precision; ++i) out.push_back('0');
      out += digits;
      return;
    }
    Decimal d = FromUnsigned(value, false);
    if (letter == 'G' || letter == 'g') {
      RoundKeep(d, precision);
      AppendGeneralDigits(out, d, precision, letter == 'G' ? 'E' : 'e', c);
      return;
    }
    if (AppendCommonStandard(out, d, letter, precision, c)) return;
    BadFormat();
  }
  AppendCustom(out, FromUnsigned(value, false), format, c);
}

void AppendFloating(std::string& out, double value, bool isFloat, std::string_view format, const Culture& c) {
  // Has to come first, since FromDouble expects a finite value. NaN and infinity thus ignore the
  // format, even an invalid one.
  if (AppendNonFinite(out, value, c)) return;
  if (format.empty()) {
    AppendDefaultFloating(out, value, isFloat, false, c);
    return;
  }
  char letter = 0;
  int precision = -1;
  if (ParseStandard(format, letter, precision)) {
    switch (letter) {
      case 'G':
      case 'g': {
        if (precision <= 0) {
          AppendDefaultFloating(out, value, isFloat, letter == 'g', c);
          return;
        }
        // Uses the exact binary value even for a float, so a large precision shows digits beyond
        // the float's shortest text: 0.1f as G10 gives "0.1000000015".
        Decimal d = FromDouble(value);
        RoundKeep(d, precision);
        AppendGeneralDigits(out, d, precision, letter == 'G' ? 'E' : 'e', c);
        return;
      }
      case 'R':
      case 'r':
        AppendRoundTrip(out, value, isFloat, c);
        return;
      default:
        if (AppendCommonStandard(out, FromDouble(value), letter, precision, c)) return;
        BadFormat();  // D and X do not apply to floating values
    }
  }
  AppendCustom(out, FromDouble(value), format, c);
}

std::string ToString(int64_t value, std::string_view format, const Culture& culture) {
  std::string s;
  AppendSigned(s, value, 8, format, culture);
  return s;
}
// The width of 4 matters for hex: -1 gives eight F digits here and sixteen in the int64_t
// overload.
std::string ToString(int32_t value, std::string_view format, const Culture& culture) {
  std::string s;
  AppendSigned(s, value, 4, format, culture);
  return s;
}
std::string ToString(uint64_t value, std::string_view format, const Culture& culture) {
  std::string s;
  AppendUnsigned(s, value, format, culture);
  return s;
}
std::string ToString(uint32_t value, std::string_view format, const Culture& culture) {
  std::string s;
  AppendUnsigned(s, value, format, culture);
  return s;
}
std::string ToString(double value, std::string_view format, const Culture& culture) {
  std::string s;
  AppendFloating(s, value, false, format, culture);
  return s;
}
std::string ToString(float value, std::string_view format, const Culture& culture) {
  std::string s;
  AppendFloating(s, value, true, format, culture);
  return s;
}
std::string ToString(bool value) { return value ? "True" : "False"; }

// Only the numeric and Custom kinds look at the format; the others ignore it. Empty appends
// nothing, though AppendFormat still pads it to the alignment.
void FormatArg::AppendTo(std::string& out, std::string_view format, const Culture& culture) const {
  switch (kind_) {
    case Kind::Empty:
      return;
    case Kind::Bool:
      out += u_ ? "True" : "False";
      return;
    case Kind::Char:
      AppendUtf8(out, static_cast<char32_t>(u_));
      return;
    case Kind::Signed:
      AppendSigned(out, i_, bytes_, format, culture);
      return;
    case Kind::Unsigned:
      AppendUnsigned(out, u_, format, culture);
      return;
    case Kind::Float:
      AppendFloating(out, d_, true, format, culture);
      return;
    case Kind::Double:
      AppendFloating(out, d_, false, format, culture);
      return;
    case Kind::Text:
      out += text_;
      return;
    case Kind::Custom:
      append_(out, object_, format, culture);
      return;
  }
}

// Parses items of the form {index,alignment:format}, where the last two parts are optional, and
// copies other text through. An argument may be used many times or not at all.
void AppendFormat(std::string& out, const Culture& culture, std::string_view format,
                  std::span<const FormatArg> args) {
  const size_t n = format.size();
  size_t i = 0;
  while (i < n) {
    char ch = format[i];
    if (ch == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out.push_back('}');
        i += 2;
        continue;
      }
      BadComposite();
    }
    if (ch != '{') {
      // Copying byte by byte is fine for UTF-8, because bytes of multi-byte characters never equal
      // a brace.
      out.push_back(ch);
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    ++i;
    // index
    if (i >= n || format[i] < '0' || format[i] > '9') BadComposite();
    size_t index = 0;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      index = index * 10 + static_cast<size_t>(format[i] - '0');
      // Checked after each digit, so the index cannot overflow however long the digit run is.
      if (index >= 1000000) BadComposite();
      ++i;
    }
    while (i < n && format[i] == ' ') ++i;
    // alignment
    int alignment = 0;
    if (i < n && format[i] == ',') {
      ++i;
      while (i < n && format[i] == ' ') ++i;
      bool left = false;
      if (i < n && format[i] == '-') {
        left = true;
        ++i;
      }
      if (i >= n || format[i] < '0' || format[i] > '9') BadComposite();
      while (i < n && format[i] >= '0' && format[i] <= '9') {
        alignment = alignment * 10 + (format[i] - '0');
        if (alignment >= 1000000) BadComposite();
        ++i;
      }
      if (left) alignment = -alignment;
      while (i < n && format[i] == ' ') ++i;
    }
    // item format
    std::string_view itemFormat;
    if (i < n && format[i] == ':') {
      size_t start = ++i;
      // The first '}' ends the item, so an item format cannot contain a brace, not even a doubled
      // or quoted one.
      while (i < n && format[i] != '}') {
        if (format[i] == '{') BadComposite();
        ++i;
      }
      itemFormat = format.substr(start, i - start);
    }
    if (i >= n || format[i] != '}') BadComposite();
    ++i;
    // Checked once the whole item is parsed, so a malformed item is reported as such even when its
    // index is also out of range.
    if (index >= args.size()) {
      throw FormatError(
          "Index (zero based) must be greater than or equal to zero and less than the size of the argument "
          "list.");
    }
    if (alignment == 0) {
      args[index].AppendTo(out, itemFormat, culture);
      continue;
    }
    // The item is built separately because its length must be known before left padding can be
    // written.
    std::string item;
    args[index].AppendTo(item, itemFormat, culture);
    size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    size_t len = Utf16Length(item);
    // Text wider than the alignment is kept whole. With {0,6} "12.5" gets two spaces in front,
    // with {0,-6} two behind.
    size_t pad = len < width ? width - len : 0;
    if (alignment > 0) out.append(pad, ' ');
    out += item;
    if (alignment < 0) out.append(pad, ' ');
  }
}

std::string Format(const Culture& culture, std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  AppendFormat(out, culture, format, args);
  return out;
}

std::string Format(std::string_view format, std::span<const FormatArg> args) {
  // The current culture is read at the time of the call, so this overload follows the main-thread
  // rule of Culture::Current.
  return Format(Culture::Current(), format, args);
}

}  // namespace eng::text
