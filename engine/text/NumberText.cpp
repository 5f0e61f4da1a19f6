#include "engine/text/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>

namespace eng::text {
namespace {

char* PutText(char* to, std::string_view text) {
  std::memcpy(to, text.data(), text.size());
  return to + text.size();
}

// At most 24 characters for up to 17 digits: a sign, the digits, a point, and "E-308" or four
// leading zeros.
template <typename T>
char* PutGeneral(char* to, T value, int digits) {
  if (std::isnan(value)) return PutText(to, "NaN");
  if (std::isinf(value)) return PutText(to, value > 0 ? "Infinity" : "-Infinity");
  const auto res = std::to_chars(to, to + kDoubleTextMax, value, std::chars_format::general, digits);
  for (char* p = to; p != res.ptr; ++p)
    if (*p == 'e') *p = 'E';
  return res.ptr;
}

template <typename T>
void AppendGeneral(std::string& out, T value, int digits) {
  char buf[kDoubleTextMax];
  out.append(buf, PutGeneral(buf, value, digits));
}

// Digits are moved in fixed 16-byte pieces: a digit buffer is readable for kDigitRoom bytes
// (those past its count are ignored), and the text may be written over up to 33 bytes.
constexpr int kDigitRoom = 32;
static_assert(kDoubleTextMax >= 33);
inline void Copy16(char* to, const char* from) { std::memcpy(to, from, 16); }

// Writes the 15-digit general form of digits[0..n) (n <= 15, no trailing zeros but a lone "0")
// times 10^(exponent - n + 1): a sign, the digits with a point, leading or trailing zeros, or an
// exponent.
char* PutGeneral15(char* to, bool negative, const char* digits, int n, int exponent) {
  char* o = to;
  if (negative) *o++ = '-';
  if (exponent < -4 || exponent >= 15) {
    *o++ = digits[0];
    if (n > 1) {
      *o = '.';
      Copy16(o + 1, digits + 1);
      o += n;
    }
    *o++ = 'E';
    *o++ = exponent < 0 ? '-' : '+';
    const int e = exponent < 0 ? -exponent : exponent;
    if (e >= 100) *o++ = static_cast<char>('0' + e / 100);
    *o++ = static_cast<char>('0' + e / 10 % 10);
    *o++ = static_cast<char>('0' + e % 10);
  } else if (exponent < 0) {
    std::memcpy(o, "0.0000", 6);  // "0." and up to three leading zeros
    o += 1 - exponent;
    Copy16(o, digits);
    o += n;
  } else if (n <= exponent + 1) {
    Copy16(o, digits);
    std::memset(o + n, '0', 16);
    o += exponent + 1;
  } else {
    Copy16(o, digits);
    o[exponent + 1] = '.';
    Copy16(o + exponent + 2, digits + exponent + 1);
    o += n + 1;
  }
  return o;
}

constexpr uint64_t kPow10[20] = {1ull,
                                 10ull,
                                 100ull,
                                 1000ull,
                                 10000ull,
                                 100000ull,
                                 1000000ull,
                                 10000000ull,
                                 100000000ull,
                                 1000000000ull,
                                 10000000000ull,
                                 100000000000ull,
                                 1000000000000ull,
                                 10000000000000ull,
                                 100000000000000ull,
                                 1000000000000000ull,
                                 10000000000000000ull,
                                 100000000000000000ull,
                                 1000000000000000000ull,
                                 10000000000000000000ull};

// Writes the two decimal digits of v (< 100).
inline void TwoDigits(char* to, uint32_t v) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  std::memcpy(to, kPairs + 2 * v, 2);
}

// Writes the eight decimal digits of v (< 10^8), leading zeros included.
inline void EightDigits(char* to, uint32_t v) {
  const uint32_t hi = v / 10000;
  const uint32_t lo = v % 10000;
  TwoDigits(to, hi / 100);
  TwoDigits(to + 2, hi % 100);
  TwoDigits(to + 4, lo / 100);
  TwoDigits(to + 6, lo % 100);
}

// The 15-digit general form in exact integer arithmetic, for the values whose decimal exponent
// lies in -5..14 (where almost every number in a document lies): v = m * 2^-shift exactly, so
// m * 10^s, s = 14 - exponent, split at the binary point gives the 15 leading digits and the exact
// remainder, which rounds them (exact ties to even). Null for any other value.
char* PutDouble15Exact(char* to, double value) {
#ifndef __SIZEOF_INT128__
  (void)to, (void)value;
  return nullptr;  // no 128-bit integers here: the shortest-digits path serves every value
#else
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  // Below 2^52 (so the value has a fraction part and a shift of at least one) and not subnormal.
  if (biased == 0 || biased >= 1023 + 52) return nullptr;
  const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int binaryExponent = biased - 1023;  // value in [2^e, 2^(e+1))
  const int shift = 1075 - biased;           // value = m / 2^shift, 1..1074
  // floor(e * log10(2)); the decimal exponent is this or one more.
  int exponent = (binaryExponent * 78913) >> 18;
  if (exponent < -5 || exponent > 14) return nullptr;
  using u128 = unsigned __int128;
  u128 scaled = static_cast<u128>(m) * kPow10[14 - exponent];
  uint64_t head = static_cast<uint64_t>(scaled >> shift);
  if (head >= kPow10[15]) {
    if (++exponent > 14) return nullptr;
    scaled = static_cast<u128>(m) * kPow10[14 - exponent];
    head = static_cast<uint64_t>(scaled >> shift);
  }
  if (head < kPow10[14]) return nullptr;  // the exponent estimate cannot be too high; kept safe
  const u128 rest = scaled - (static_cast<u128>(head) << shift);
  const u128 half = static_cast<u128>(1) << (shift - 1);
  if (rest > half || (rest == half && (head & 1) != 0)) ++head;
  // The 15 digits follow a leading '0' of the 8 written for the top 7.
  char buffer[1 + kDigitRoom] = {};
  char* digits = buffer + 1;
  int n = 15;
  if (head == kPow10[15]) {
    digits[0] = '1';
    n = 1;
    ++exponent;
  } else {
    EightDigits(buffer, static_cast<uint32_t>(head / 100000000));
    EightDigits(buffer + 8, static_cast<uint32_t>(head % 100000000));
    while (digits[n - 1] == '0') --n;
  }
  return PutGeneral15(to, (bits >> 63) != 0, digits, n, exponent);
#endif
}

// The 15-digit general form from the shortest round-trip digits, which the library makes much
// faster than digits at a fixed precision. The shortest digits are the correctly rounded ones at
// their length, so the exact value lies within half a unit of their last place: when they have
// more than 15 digits, the digits beyond the 15th decide the rounding unless they are exactly a
// half (then the exact value may lie on either side and null is returned).
char* PutDouble15(char* to, double value) {
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  if (res.ec != std::errc()) return nullptr;
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[kDigitRoom] = {};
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
    if (half) return nullptr;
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
  return PutGeneral15(to, negative, digits, n, exponent);
}

}  // namespace

void AppendFloat(std::string& out, float value) { AppendGeneral(out, value, 7); }
char* WriteDouble(char* to, double value) {
  if (char* end = PutDouble15Exact(to, value)) return end;
  // Subnormals have fewer significant bits than 15 digits need: their shortest digits can be
  // fewer than the 15 the exact value rounds to.
  const bool normal = std::isnormal(value) || value == 0;
  if (normal)
    if (char* end = PutDouble15(to, value)) return end;
  return PutGeneral(to, value, 15);
}

void AppendDouble(std::string& out, double value) {
  char buf[kDoubleTextMax];
  out.append(buf, WriteDouble(buf, value));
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
