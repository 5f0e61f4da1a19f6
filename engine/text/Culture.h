#pragma once
// Number and date conventions of a culture, as fixed tables: the invariant culture, "en-US" and
// "hu-HU". They drive the composite formatter, number text and date text. Nothing here reads the
// platform's locale, so output is the same on every machine.
#include <array>
#include <string>
#include <string_view>

namespace eng {

struct Culture {
  std::string name;  // "" for the invariant culture

  // Numbers. Patterns use 'n' for the number, '$' for the currency symbol, '%' for the percent
  // symbol and '-' for the negative sign; every other character is copied.
  std::string decimalSeparator = ".";
  std::string groupSeparator = ",";
  std::string negativeSign = "-";
  std::string positiveSign = "+";
  std::string nanSymbol = "NaN";
  std::string positiveInfinity = "Infinity";
  std::string negativeInfinity = "-Infinity";
  std::string currencySymbol = "\xc2\xa4";  // ¤
  std::string percentSymbol = "%";
  int numberDecimalDigits = 2;    // default digits of N and F
  int currencyDecimalDigits = 2;  // default digits of C
  int percentDecimalDigits = 2;   // default digits of P
  std::string numberNegativePattern = "-n";
  std::string currencyPositivePattern = "$n";
  std::string currencyNegativePattern = "($n)";
  std::string percentPositivePattern = "n %";
  std::string percentNegativePattern = "-n %";

  // Dates. Patterns are custom date patterns ("MM/dd/yyyy"); '/' and ':' in a custom pattern
  // stand for dateSeparator and timeSeparator.
  std::string shortDatePattern = "MM/dd/yyyy";
  std::string longDatePattern = "dddd, dd MMMM yyyy";
  std::string shortTimePattern = "HH:mm";
  std::string longTimePattern = "HH:mm:ss";
  std::string monthDayPattern = "MMMM dd";
  std::string yearMonthPattern = "yyyy MMMM";
  std::string dateSeparator = "/";
  std::string timeSeparator = ":";
  std::string amDesignator = "AM";
  std::string pmDesignator = "PM";
  std::array<std::string, 12> monthNames{"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
  std::array<std::string, 12> abbreviatedMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 7> dayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
  std::array<std::string, 7> abbreviatedDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

  // The invariant culture ("." decimals, "," groups, "¤" currency, "MM/dd/yyyy" dates).
  [[nodiscard]] static const Culture& Invariant();
  // "" (invariant), "en-US" or "hu-HU" (case-insensitive); any other name raises ArgumentError.
  [[nodiscard]] static const Culture& Get(std::string_view name);

  // The current culture used when a call names none; invariant until set. Main thread only.
  [[nodiscard]] static const Culture& Current();
  static void SetCurrent(const Culture& culture);
};

// Sets the current culture for a scope and restores the previous one (tests, tools).
class CurrentCultureScope {
 public:
  explicit CurrentCultureScope(const Culture& culture);
  ~CurrentCultureScope();
  CurrentCultureScope(const CurrentCultureScope&) = delete;
  CurrentCultureScope& operator=(const CurrentCultureScope&) = delete;

 private:
  Culture previous_;
};

}  // namespace eng
