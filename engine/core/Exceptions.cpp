/*
 * Builds the texts of the argument errors, whose constructors all end in ArgumentError, and backs
 * the integer division helpers with templates that throw before an undefined division can run.
 */
#include "engine/core/Exceptions.h"

#include <limits>

namespace eng {
namespace {
std::string WithParam(std::string message, const std::string& paramName) {
  if (!paramName.empty()) message += " (Parameter '" + paramName + "')";
  return message;
}
}  // namespace

// The base is initialised before paramName_, so the name is still intact when WithParam reads it
// and is moved from only afterwards.
ArgumentError::ArgumentError(std::string message, std::string paramName)
    : Exception(WithParam(std::move(message), paramName)), paramName_(std::move(paramName)) {}

ArgumentNull::ArgumentNull(std::string paramName)
    : ArgumentError("Value cannot be null.", std::move(paramName)) {}
ArgumentNull::ArgumentNull(std::string paramName, std::string message)
    : ArgumentError(std::move(message), std::move(paramName)) {}

ArgumentOutOfRange::ArgumentOutOfRange(std::string paramName)
    : ArgumentError("Specified argument was out of the range of valid values.", std::move(paramName)) {}
ArgumentOutOfRange::ArgumentOutOfRange(std::string paramName, std::string message)
    : ArgumentError(std::move(message), std::move(paramName)) {}

// Passes no parameter name, so the message gets no suffix and ParamName() is empty.
DuplicateKey::DuplicateKey(const std::string& keyText)
    : ArgumentError("An item with the same key has already been added. Key: " + keyText) {}

template <typename T>
static T CheckedDiv(T a, T b) {
  if (b == 0) throw DivideByZero();
  // For int32_t, -2147483648 / -1 would be 2147483648, one above the maximum.
  if (b == -1 && a == std::numeric_limits<T>::min()) throw Overflow();
  return a / b;
}
template <typename T>
static T CheckedMod(T a, T b) {
  if (b == 0) throw DivideByZero();
  if (b == -1 && a == std::numeric_limits<T>::min()) throw Overflow();  // the runtime's rule
  // The remainder takes the sign of a: Mod(-7, 3) is -1.
  return a % b;
}

int32_t Div(int32_t a, int32_t b) { return CheckedDiv(a, b); }
int32_t Mod(int32_t a, int32_t b) { return CheckedMod(a, b); }
int64_t Div(int64_t a, int64_t b) { return CheckedDiv(a, b); }
int64_t Mod(int64_t a, int64_t b) { return CheckedMod(a, b); }

}  // namespace eng
