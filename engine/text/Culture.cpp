/*
 * Builds the two named cultures by overriding the invariant defaults in Culture's member
 * initializers, and holds the process-wide current culture. Get hands out references to constant
 * tables that are built once, while Current refers to one mutable slot that SetCurrent overwrites
 * by copy. A reference taken from Current therefore shows the new values after a later SetCurrent.
 * CurrentCultureScope builds on this pair: it saves the slot's value, sets another and puts the
 * old one back on destruction.
 */
#include "engine/text/Culture.h"

#include "engine/core/Exceptions.h"

namespace eng {
namespace {

Culture MakeEnUs() {
  Culture c;
  c.name = "en-US";
  // With these patterns -5.5 formatted as C gives "-$5.50"; the invariant default would put it in
  // parentheses.
  c.currencySymbol = "$";
  c.currencyNegativePattern = "-$n";
  c.percentPositivePattern = "n%";
  c.percentNegativePattern = "-n%";
  c.shortDatePattern = "M/d/yyyy";
  c.longDatePattern = "dddd, MMMM d, yyyy";
  c.shortTimePattern = "h:mm tt";
  c.longTimePattern = "h:mm:ss tt";
  c.monthDayPattern = "MMMM d";
  c.yearMonthPattern = "MMMM yyyy";
  return c;
}

Culture MakeHuHu() {
  Culture c;
  c.name = "hu-HU";
  c.decimalSeparator = ",";
  c.groupSeparator = "\xc2\xa0";  // no-break space
  c.positiveInfinity = "\xe2\x88\x9e";
  c.negativeInfinity = "-\xe2\x88\x9e";
  c.currencySymbol = "Ft";
  c.currencyPositivePattern = "n $";
  c.currencyNegativePattern = "-n $";
  c.percentPositivePattern = "n%";
  c.percentNegativePattern = "-n%";
  c.shortDatePattern = "yyyy. MM. dd.";
  c.longDatePattern = "yyyy. MMMM d., dddd";
  c.shortTimePattern = "H:mm";
  c.longTimePattern = "H:mm:ss";
  c.monthDayPattern = "MMMM d.";
  c.yearMonthPattern = "yyyy. MMMM";
  c.dateSeparator = ".";
  c.amDesignator = "de.";
  c.pmDesignator = "du.";
  // October is written as two adjacent literals because a hex escape takes in every hex digit
  // after it: joined up, the 'b' and 'e' of "ber" would become part of the escape.
  c.monthNames = {"janu\xc3\xa1r",
                  "febru\xc3\xa1r",
                  "m\xc3\xa1rcius",
                  "\xc3\xa1prilis",
                  "m\xc3\xa1jus",
                  "j\xc3\xbanius",
                  "j\xc3\xbalius",
                  "augusztus",
                  "szeptember",
                  "okt\xc3\xb3"
                  "ber",
                  "november",
                  "december"};
  c.abbreviatedMonthNames = {"jan.",        "febr.",       "m\xc3\xa1rc.", "\xc3\xa1pr.",
                             "m\xc3\xa1j.", "j\xc3\xban.", "j\xc3\xbal.",  "aug.",
                             "szept.",      "okt.",        "nov.",         "dec."};
  c.dayNames = {"vas\xc3\xa1rnap",
                "h\xc3\xa9tf\xc5\x91",
                "kedd",
                "szerda",
                "cs\xc3\xbct\xc3\xb6rt\xc3\xb6k",
                "p\xc3\xa9ntek",
                "szombat"};
  c.abbreviatedDayNames = {"V", "H", "K", "Sze", "Cs", "P", "Szo"};
  return c;
}

bool EqualsAsciiIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A function-local static is built on first use, so it can copy Invariant() whatever the order of
// static initialization.
Culture& CurrentSlot() {
  static Culture current = Culture::Invariant();
  return current;
}

}  // namespace

const Culture& Culture::Invariant() {
  static const Culture invariant;
  return invariant;
}

const Culture& Culture::Get(std::string_view name) {
  static const Culture enUs = MakeEnUs();
  static const Culture huHu = MakeHuHu();
  if (name.empty()) return Invariant();
  if (EqualsAsciiIgnoreCase(name, "en-US")) return enUs;
  if (EqualsAsciiIgnoreCase(name, "hu-HU")) return huHu;
  throw ArgumentError("Culture is not supported. " + std::string(name) + " is an invalid culture identifier.",
                      "name");
}

const Culture& Culture::Current() { return CurrentSlot(); }

void Culture::SetCurrent(const Culture& culture) {
  // Passing Current() back in would assign the slot to itself, so it returns early.
  if (&culture == &CurrentSlot()) return;
  CurrentSlot() = culture;
}

// previous_ is a full copy: a reference to the slot would change with the SetCurrent below, and
// nothing could be restored.
CurrentCultureScope::CurrentCultureScope(const Culture& culture) : previous_(Culture::Current()) {
  Culture::SetCurrent(culture);
}

CurrentCultureScope::~CurrentCultureScope() { Culture::SetCurrent(previous_); }

}  // namespace eng
