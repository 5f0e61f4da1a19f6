#include <gtest/gtest.h>

#include "engine/text/CaseMap.h"

using namespace eng::text;

TEST(CaseMap, HungarianAndLatinLettersMapBothWays) {
  // lower, upper
  const char* pairs[][2] = {
      {"\xc3\xa1rv\xc3\xadzt\xc5\xb1r\xc5\x91 "
       "t\xc3\xbck\xc3\xb6rf\xc3\xbar\xc3\xb3g\xc3\xa9p",
       "\xc3\x81RV\xc3\x8dZT\xc5\xb0R\xc5\x90 "
       "T\xc3\x9cK\xc3\x96RF\xc3\x9aR\xc3\x93G\xc3\x89P"},  // árvíztűrő tükörfúrógép
      {"\xc5\x91\xc5\xb1", "\xc5\x90\xc5\xb0"},             // ő ű / Ő Ű
      {"\xc3\xbf", "\xc5\xb8"},                             // ÿ / Ÿ
      {"\xc4\x8d\xc5\xbe\xc5\x82\xc5\x88", "\xc4\x8c\xc5\xbd\xc5\x81\xc5\x87"},  // č ž ł ň
      {"\xce\xb1\xce\xb2\xce\xac", "\xce\x91\xce\x92\xce\x86"},                  // α β ά
      {"\xd0\xb6\xd1\x91", "\xd0\x96\xd0\x81"},                                  // ж ё
  };
  for (auto& p : pairs) {
    EXPECT_EQ(ToUpperInvariant(p[0]), p[1]) << p[0];
    EXPECT_EQ(ToLowerInvariant(p[1]), p[0]) << p[1];
  }
  // No one-to-one partner: unchanged.
  for (char32_t c : {U'\u00df', U'\u0130', U'\u0131', U'\u00d7', U'\u00f7', U'\u0149', U'1', U'\U0001F600'}) {
    EXPECT_EQ(ToUpperInvariant(c), c);
    EXPECT_EQ(ToLowerInvariant(c), c);
  }
  EXPECT_EQ(ToUpperInvariant(U'\u03c2'), U'\u03a3');  // final sigma
  // Malformed bytes become U+FFFD, a lone surrogate survives.
  EXPECT_EQ(ToUpperInvariant("a\xff"
                             "b\xed\xa0\x80"),
            "A\xef\xbf\xbd"
            "B\xed\xa0\x80");
}
