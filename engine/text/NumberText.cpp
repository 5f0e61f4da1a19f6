#include "engine/text/NumberText.h"

#include <charconv>
#include <cmath>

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

}  // namespace

void AppendFloat(std::string& out, float value) { AppendGeneral(out, value, 7); }
void AppendDouble(std::string& out, double value) { AppendGeneral(out, value, 15); }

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
