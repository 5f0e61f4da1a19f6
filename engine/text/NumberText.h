#pragma once
// Default number text: the general form with 7 (float) or 15 (double) significant digits,
// trailing zeros dropped, scientific below 1E-04 or from 1E+digits on, upper-case "E" with a
// sign and at least two exponent digits; "NaN", "Infinity", "-Infinity". Digits come from the
// exact binary value (exact ties to even). Never locale-dependent.
#include <string>

namespace eng::text {

std::string FloatToString(float value);
std::string DoubleToString(double value);
// General form with the given number of significant digits (1..17).
std::string GeneralToString(double value, int significantDigits);
void AppendFloat(std::string& out, float value);
void AppendDouble(std::string& out, double value);
// AppendDouble's text written at `to`, which has room for kDoubleTextMax characters (bytes past
// the text's end within that room may be overwritten); returns the text's end.
constexpr int kDoubleTextMax = 40;
char* WriteDouble(char* to, double value);

}  // namespace eng::text
