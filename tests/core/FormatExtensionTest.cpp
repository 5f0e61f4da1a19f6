/*
 * Checks number texts with digit grouping, coin and currency forms, and fixed places. The grouped
 * forms follow the current culture, which a scope object sets for the test, so the expected texts
 * do not depend on the machine's settings. Arguments that are already text come back as they are.
 */
#include <gtest/gtest.h>

#include "core/Extensions/FormatExtension.h"
#include "engine/text/Culture.h"

using namespace vexa;

TEST(FormatExtension, GroupedCoinAndCurrencyTextsInTheCurrentCulture) {
  eng::CurrentCultureScope culture(eng::Culture::Get("en-US"));
  // Zero is blank in the plain form but "0" as coins and "$0.00" as currency. Currency keeps two
  // decimals, so 2.5 stays $2.50 while the other two forms round it to 3.
  struct Case {
    std::string formatted, coin, currency;
    const char *formattedText, *coinText, *currencyText;
  } cases[] = {
      {FormatExtension::ToFormattedString(0), FormatExtension::ToCoinFormattedString(0),
       FormatExtension::ToCurrencyFormattedString(0), "", "0", "$0.00"},
      {FormatExtension::ToFormattedString(1234567), FormatExtension::ToCoinFormattedString(1234567),
       FormatExtension::ToCurrencyFormattedString(1234567), "1,234,567", "1,234,567", "$1,234,567.00"},
      {FormatExtension::ToFormattedString(-1500), FormatExtension::ToCoinFormattedString(-1500),
       FormatExtension::ToCurrencyFormattedString(-1500), "-1,500", "-1,500", "-$1,500.00"},
      // A float is rounded to a whole number, a tie away from zero.
      {FormatExtension::ToFormattedString(2.5f), FormatExtension::ToCoinFormattedString(2.5f),
       FormatExtension::ToCurrencyFormattedString(2.5f), "3", "3", "$2.50"},
      {FormatExtension::ToFormattedString(0.f), FormatExtension::ToCoinFormattedString(0.f),
       FormatExtension::ToCurrencyFormattedString(0.125f), "", "0", "$0.13"},
      // Texts come back unchanged.
      {FormatExtension::ToFormattedString("12345"), FormatExtension::ToCoinFormattedString("0"),
       FormatExtension::ToCurrencyFormattedString("abc"), "12345", "0", "abc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.formatted, c.formattedText);
    EXPECT_EQ(c.coin, c.coinText);
    EXPECT_EQ(c.currency, c.currencyText);
  }

  eng::CurrentCultureScope hungarian(eng::Culture::Get("hu-HU"));
  // The group separator here is a no-break space, two bytes in UTF-8. The literal is split because
  // the digits after \xa0 would be read as part of the hex escape.
  EXPECT_EQ(FormatExtension::ToFormattedString(1234567),
            "1\xc2\xa0"
            "234\xc2\xa0"
            "567");
}

// For an integer the places are a minimum number of digits, filled with zeros after the sign and
// never cutting. For a float they are decimals, with ties away from zero: 2.125 gives 2.13.
TEST(FormatExtension, FixedDecimalAppliesItsPlacesToTheValue) {
  EXPECT_EQ(FormatExtension::ToFixedDecimal(7, 3), "007");
  EXPECT_EQ(FormatExtension::ToFixedDecimal(-7, 3), "-007");
  EXPECT_EQ(FormatExtension::ToFixedDecimal(1234, 2), "1234");
  EXPECT_EQ(FormatExtension::ToFixedDecimal(1.5f, 2), "1.50");
  EXPECT_EQ(FormatExtension::ToFixedDecimal(2.125f, 2), "2.13");
  EXPECT_EQ(FormatExtension::ToFixedDecimal(2.75f, 0), "3");
  EXPECT_EQ(FormatExtension::ToFixedDecimal("text", 4), "text");
}
