/*
 * Checks the string helpers on UTF-8 text, with the non-ASCII characters spelled as byte escapes.
 * Comparison, searching and editing each have their own test, and no state passes between them.
 * Positions are counted in UTF-16 units and not in bytes, so the expected indexes differ from
 * offsets into the literals.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/text/Strings.h"

using namespace eng::text;
constexpr auto kIgnore = StringComparison::OrdinalIgnoreCase;

TEST(Strings, OrdinalAndIgnoreCaseComparison) {
  EXPECT_LT(Compare("B", "a"), 0);  // ordinal: upper case first
  EXPECT_EQ(Compare("\xc3\x81rv\xc3\xadz", "\xc3\xa1RV\xc3\x8dZ", kIgnore), 0);
  EXPECT_TRUE(Equals("\xc5\x91", "\xc5\x90", kIgnore));
  EXPECT_FALSE(Equals("\xc5\x91", "\xc5\x90"));
  // UTF-16 unit order: U+FF21 sorts after a surrogate pair, unlike UTF-8 byte order.
  EXPECT_GT(Compare("\xef\xbc\xa1", "\xf0\x9f\x98\x80"), 0);
}

TEST(Strings, SearchesCountUtf16Units) {
  std::string s =
      "\xf0\x9f\x98\x80"
      "ab\xc3\xa9"
      "AB";  // pair, a, b, é, A, B
  EXPECT_EQ(IndexOf(s, "ab"), 2);
  // Starting at unit 3 passes over the match at 2, so the search that ignores case finds the
  // upper-case pair at 5.
  EXPECT_EQ(IndexOf(s, "ab", kIgnore, 3), 5);
  EXPECT_EQ(LastIndexOf(s, "AB", kIgnore), 5);
  EXPECT_EQ(IndexOf(s, u'\u00e9'), 4);
  EXPECT_EQ(IndexOf(s, "x"), -1);
  // The text is 7 units long. An empty needle is still found at the very end, while a start of 8
  // lies past it and throws.
  EXPECT_EQ(IndexOf(s, "", StringComparison::Ordinal, 7), 7);
  EXPECT_THROW((void)IndexOf(s, "a", StringComparison::Ordinal, 8), eng::ArgumentOutOfRange);
  EXPECT_TRUE(Contains(s,
                       "\xc3\x89"
                       "a",
                       kIgnore));
  EXPECT_TRUE(StartsWith("Hello", "hE", kIgnore));
  EXPECT_FALSE(StartsWith("He", "Hello"));
  EXPECT_TRUE(EndsWith("Hello", ""));
  EXPECT_TRUE(EndsWith("x\xc5\xb1", "\xc5\xb0", kIgnore));
}

TEST(Strings, ReplaceTrimSplit) {
  EXPECT_EQ(Replace("aXbxc", "x", "--", kIgnore), "a--b--c");
  // Matches are taken from the left without overlap: the first two letters become "b" and the
  // third stays.
  EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
  EXPECT_THROW((void)Replace("a", "", "b"), eng::ArgumentError);
  EXPECT_EQ(Trim(" \t\xc2\xa0x y\r\n\xe3\x80\x80"), "x y");
  EXPECT_EQ(TrimStart("  x "), "x ");
  EXPECT_EQ(TrimEnd("  x "), "  x");
  EXPECT_EQ(Trim("--\xc3\xa9x\xc3\xa9-", "-\xc3\xa9"), "x");
  EXPECT_EQ(Split("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
  // Trimming comes before the empty check, so the piece holding one space is dropped too.
  EXPECT_EQ(Split("a, ,b", ",", SplitOptions::RemoveEmptyAndTrim), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Split("a::b", "::"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Join("; ", {"a", "b"}), "a; b");
}
