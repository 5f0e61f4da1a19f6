#include "engine/text/NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace eng::text {
namespace {

template <typename T>
void AppendGeneral(std::string& out, T value, int digits) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? "Infinity" : "-Infinity";
    return;
  }
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
  for (char* p = buf; p != res.ptr; ++p) out.push_back(*p == 'e' ? 'E' : *p);
}

// The 15-digit general form from the shortest round-trip digits, which the library makes much
// faster than digits at a fixed precision. The shortest digits are the correctly rounded ones at
// their length, so the exact value lies within half a unit of their last place: when they have
// more than 15 digits, the digits beyond the 15th decide the rounding unless they are exactly a
// half (then the exact value may lie on either side and false is returned).
bool AppendDouble15(std::string& out, double value) {
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  if (res.ec != std::errc()) return false;
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[20];
  int n = 0;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits[n++] = *p;
  int exponent = 0;
  {
    ++p;
    const bool negExp = *p == '-';
    for (++p; p != res.ptr; ++p) exponent = exponent * 10 + (*p - '0');
    if (negExp) exponent = -exponent;
  }
  if (n > 15) {
    // digits[15..n) as a fraction of the 15th place: compare with a half.
    const bool half = digits[15] == '5' && (n == 16 || digits[16] == '0');
    if (half) return false;
    const bool up = digits[15] >= '5';
    n = 15;
    if (up) {
      int i = n - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i < 0) {
        digits[0] = '1';
        for (int k = 1; k < n; ++k) digits[k] = '0';
        ++exponent;
      } else {
        ++digits[i];
      }
    }
  }
  while (n > 1 && digits[n - 1] == '0') --n;
  // Built in place, appended once: at most a sign, 15 digits, a point, 4 leading zeros and an
  // exponent.
  char text[32];
  char* o = text;
  auto put = [&o](const char* from, int count) {
    for (int k = 0; k < count; ++k) *o++ = from[k];
  };
  if (negative) *o++ = '-';
  if (exponent < -4 || exponent >= 15) {
    *o++ = digits[0];
    if (n > 1) {
      *o++ = '.';
      put(digits + 1, n - 1);
    }
    *o++ = 'E';
    *o++ = exponent < 0 ? '-' : '+';
    const int e = exponent < 0 ? -exponent : exponent;
    if (e >= 100) *o++ = static_cast<char>('0' + e / 100);
    *o++ = static_cast<char>('0' + e / 10 % 10);
    *o++ = static_cast<char>('0' + e % 10);
  } else if (exponent < 0) {
    *o++ = '0';
    *o++ = '.';
    for (int k = 0; k < -exponent - 1; ++k) *o++ = '0';
    put(digits, n);
  } else if (n <= exponent + 1) {
    put(digits, n);
    for (int k = 0; k < exponent + 1 - n; ++k) *o++ = '0';
  } else {
    put(digits, exponent + 1);
    *o++ = '.';
    put(digits + exponent + 1, n - exponent - 1);
  }
  out.append(text, static_cast<size_t>(o - text));
  return true;
}

}  // namespace

void AppendFloat(std::string& out, float value) { AppendGeneral(out, value, 7); }
void AppendDouble(std::string& out, double value) {
  // Subnormals have fewer significant bits than 15 digits need: their shortest digits can be
  // fewer than the 15 the exact value rounds to.
  const bool normal = std::isnormal(value) || value == 0;
  if (normal && AppendDouble15(out, value)) return;
  AppendGeneral(out, value, 15);
}

std::string FloatToString(float value) {
  std::string s;
  AppendFloat(s, value);
  return s;
}

std::string DoubleToString(double value) {
  std::string s;
  AppendDouble(s, value);
  return s;
}

std::string GeneralToString(double value, int significantDigits) {
  std::string s;
  AppendGeneral(s, value, significantDigits < 1 ? 1 : (significantDigits > 17 ? 17 : significantDigits));
  return s;
}

}  // namespace eng::text
