#pragma once
// The engine's error family. It mirrors the errors the game's runtime raises, so code
// that "raises an error" throws one of these and callers can catch by kind.
#include <cstdint>
#include <exception>
#include <string>

namespace eng {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  [[nodiscard]] const char* what() const noexcept override { return message_.c_str(); }
  [[nodiscard]] const std::string& Message() const noexcept { return message_; }
  // Runtime-style type name, e.g. "System.ArgumentNullException"; used in logs.
  [[nodiscard]] virtual const char* TypeName() const noexcept { return "System.Exception"; }

 private:
  std::string message_;
};

#define ENG_DECLARE_EXCEPTION(Name, Base, RuntimeName, DefaultMessage)                   \
  class Name : public Base {                                                             \
   public:                                                                               \
    Name() : Base(DefaultMessage) {}                                                     \
    explicit Name(std::string message) : Base(std::move(message)) {}                     \
    [[nodiscard]] const char* TypeName() const noexcept override { return RuntimeName; } \
  };

ENG_DECLARE_EXCEPTION(IndexOutOfRange, Exception, "System.IndexOutOfRangeException",
                      "Index was outside the bounds of the array.")
ENG_DECLARE_EXCEPTION(NullReference, Exception, "System.NullReferenceException",
                      "Object reference not set to an instance of an object.")
// Access through a handle whose object was destroyed (or never set).
ENG_DECLARE_EXCEPTION(MissingReference, Exception, "MissingReferenceException",
                      "The object you want to access has been destroyed or was never assigned.")
ENG_DECLARE_EXCEPTION(InvalidCast, Exception, "System.InvalidCastException", "Specified cast is not valid.")
ENG_DECLARE_EXCEPTION(NotSupported, Exception, "System.NotSupportedException",
                      "Specified method is not supported.")
ENG_DECLARE_EXCEPTION(NotImplemented, Exception, "System.NotImplementedException",
                      "The method or operation is not implemented.")
ENG_DECLARE_EXCEPTION(InvalidOperation, Exception, "System.InvalidOperationException",
                      "Operation is not valid due to the current state of the object.")
ENG_DECLARE_EXCEPTION(ObjectDisposed, InvalidOperation, "System.ObjectDisposedException",
                      "Cannot access a disposed object.")
ENG_DECLARE_EXCEPTION(FormatError, Exception, "System.FormatException",
                      "Input string was not in a correct format.")
ENG_DECLARE_EXCEPTION(ArithmeticError, Exception, "System.ArithmeticException",
                      "Overflow or underflow in the arithmetic operation.")
ENG_DECLARE_EXCEPTION(Overflow, ArithmeticError, "System.OverflowException",
                      "Arithmetic operation resulted in an overflow.")
ENG_DECLARE_EXCEPTION(DivideByZero, ArithmeticError, "System.DivideByZeroException",
                      "Attempted to divide by zero.")
ENG_DECLARE_EXCEPTION(KeyNotFound, Exception, "System.Collections.Generic.KeyNotFoundException",
                      "The given key was not present in the dictionary.")
ENG_DECLARE_EXCEPTION(OperationCanceled, Exception, "System.OperationCanceledException",
                      "The operation was canceled.")
ENG_DECLARE_EXCEPTION(TimeoutError, Exception, "System.TimeoutException", "The operation has timed out.")
ENG_DECLARE_EXCEPTION(IOError, Exception, "System.IO.IOException", "I/O error occurred.")
ENG_DECLARE_EXCEPTION(FileNotFound, IOError, "System.IO.FileNotFoundException",
                      "Unable to find the specified file.")
ENG_DECLARE_EXCEPTION(DirectoryNotFound, IOError, "System.IO.DirectoryNotFoundException",
                      "Could not find a part of the path.")
ENG_DECLARE_EXCEPTION(UnauthorizedAccess, Exception, "System.UnauthorizedAccessException",
                      "Attempted to perform an unauthorized operation.")

#undef ENG_DECLARE_EXCEPTION

// Argument errors carry the parameter name; the message ends in " (Parameter 'name')".
class ArgumentError : public Exception {
 public:
  explicit ArgumentError(std::string message, std::string paramName = {});
  [[nodiscard]] const std::string& ParamName() const noexcept { return paramName_; }
  [[nodiscard]] const char* TypeName() const noexcept override { return "System.ArgumentException"; }

 private:
  std::string paramName_;
};

class ArgumentNull : public ArgumentError {
 public:
  // "Value cannot be null. (Parameter 'source')"
  explicit ArgumentNull(std::string paramName);
  ArgumentNull(std::string paramName, std::string message);
  [[nodiscard]] const char* TypeName() const noexcept override { return "System.ArgumentNullException"; }
};

class ArgumentOutOfRange : public ArgumentError {
 public:
  // "Specified argument was out of the range of valid values. (Parameter 'index')"
  explicit ArgumentOutOfRange(std::string paramName);
  ArgumentOutOfRange(std::string paramName, std::string message);
  [[nodiscard]] const char* TypeName() const noexcept override {
    return "System.ArgumentOutOfRangeException";
  }
};

// Adding a key that is already present: "An item with the same key has already been added. Key: k"
class DuplicateKey : public ArgumentError {
 public:
  explicit DuplicateKey(const std::string& keyText);
};

// Integer division helpers that check before the hardware traps (C#-style results otherwise:
// INT_MIN / -1 overflows as the runtime's checked division does).
[[nodiscard]] int32_t Div(int32_t a, int32_t b);
[[nodiscard]] int32_t Mod(int32_t a, int32_t b);
[[nodiscard]] int64_t Div(int64_t a, int64_t b);
[[nodiscard]] int64_t Mod(int64_t a, int64_t b);

}  // namespace eng
