/*
 * Checks the making, printing and reading of Guid values. One test takes random values and can
 * check only their shape and version digit; the other supplies the random draws itself, so the
 * whole text is known.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/time/Guid.h"

using eng::Guid;

TEST(Guid, RandomTextIsLowerCaseEightFourFourFourTwelve) {
  Guid a = Guid::NewGuid();
  Guid b = Guid::NewGuid();
  EXPECT_NE(a, b);
  std::string s = a.ToString();
  ASSERT_EQ(s.size(), 36u);
  for (size_t i = 0; i < s.size(); ++i) {
    // The dashes follow groups of 8, 4, 4 and 4 digits.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ(s[i], '-');
    } else {
      EXPECT_TRUE((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'a' && s[i] <= 'f')) << s;
    }
  }
  EXPECT_EQ(s[14], '4');  // version 4
  EXPECT_EQ(Guid::Parse(s), a);
}

TEST(Guid, ScriptedSourceFormsAndParse) {
  // Each draw gives four bytes, lowest first, so 0x33221100 prints as 00112233. The version then
  // replaces the upper half of byte 66, which becomes 46.
  uint32_t draws[] = {0x33221100, 0x77665544, 0xBBAA9988, 0xFFEEDDCC};
  int k = 0;
  Guid g = Guid::NewGuid([&] { return draws[k++]; });
  EXPECT_EQ(g.ToString(), "00112233-4455-4677-8899-aabbccddeeff");
  EXPECT_EQ(g.ToString("N"), "00112233445546778899aabbccddeeff");
  EXPECT_EQ(g.ToString("B"), "{00112233-4455-4677-8899-aabbccddeeff}");
  EXPECT_EQ(Guid::Parse("(00112233-4455-4677-8899-AABBCCDDEEFF)"), g);
  EXPECT_EQ(Guid::Parse("00112233445546778899aabbccddeeff"), g);
  EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
  EXPECT_TRUE(Guid().IsEmpty());
  // In turn: nothing, a digit short, dashes moved at the right total length, a letter that is not
  // hexadecimal, and brackets that do not match.
  for (const char* bad : {"", "00112233-4455-4677-8899-aabbccddeef", "0011223344-55-4677-8899-aabbccddeeff",
                          "g0112233-4455-4677-8899-aabbccddeeff", "{00112233-4455-4677-8899-aabbccddeeff)"}) {
    EXPECT_THROW((void)Guid::Parse(bad), eng::FormatError) << bad;
  }
  EXPECT_THROW((void)g.ToString("X"), eng::FormatError);
}
