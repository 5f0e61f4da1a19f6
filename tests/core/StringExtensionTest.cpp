/*
 * Pins the results of the StringExtension helpers, mostly with tables of inputs and expected
 * outputs run through a loop. Texts are UTF-8, but counts, hashes and wrap lengths go by UTF-16
 * units, so the tables mix ASCII with accented letters (two bytes, one unit) and an emoji (four
 * bytes, two units). Line edits change a list in place, and two of them report a missing marker
 * through the log. The random texts depend on a shared generator and the engine clock, which the
 * last test sets itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Extensions/StringExtension.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/PlatformServices.h"
#include "engine/text/Utf.h"

using namespace vexa;
using Lines = std::vector<std::string>;

TEST(StringExtension, IndentAndFormatAreMemoised) {
  const std::string& two = StringExtension::GetIndent(2);
  EXPECT_EQ(two, "        ");
  EXPECT_EQ(&StringExtension::GetIndent(2), &two);
  EXPECT_EQ(StringExtension::GetIndent(0), "");
  EXPECT_EQ(StringExtension::GetIndent(-1), "");

  const std::string& seven = StringExtension::Format("{0:D3}", 7);
  EXPECT_EQ(seven, "007");
  // A std::string with the same characters has another address than the literal, so this passes
  // only if the cache compares format text and not pointers.
  EXPECT_EQ(&StringExtension::Format(std::string("{0:D3}"), 7), &seven) << "equal format text, same entry";
  EXPECT_EQ(StringExtension::Format("{0:D3}", 8), "008");
  EXPECT_EQ(StringExtension::Format("[{0}]", 7), "[7]");
  // This call and the next share a hash, so an entry matched by hash alone would return 000 for
  // the second format; the format text has to be compared too.
  EXPECT_EQ(StringExtension::Format("{0:D3}", 0), "000");
  EXPECT_EQ(StringExtension::Format("{0}", 0), "0") << "number 0 hashes alike for every format";
}

TEST(StringExtension, StableHashCodeOverUtf16Units) {
  struct Case {
    const char* text;
    int32_t hash;
  } cases[] = {
      {"", 757602046},
      {"a", -842352707},
      {"ab", 938310215},
      {"abc", -320589142},
      {"DuzeData", -622638060},
      {"\xC3\xA1rv\xC3\xADzt\xC5\xB1r\xC5\x91", -604943340},  // árvíztűrő
      {"\xF0\x9F\x98\x80x", -288542727},                      // a surrogate pair and x
  };
  for (const Case& c : cases) EXPECT_EQ(StringExtension::GetStableHashCode(c.text), c.hash) << c.text;
}

TEST(StringExtension, Matches) {
  // Pairs are taken from left to right, and a left mark that is never closed, like the last one in
  // a[b]c[d, yields nothing.
  struct Case {
    const char *input, *left, *right;
    bool include;
    std::vector<std::string> found;
  } cases[] = {
      {"a[b]c[d]", "[", "]", false, {"b", "d"}},
      {"a[b]c[d]", "[", "]", true, {"[b]", "[d]"}},
      {"a[b]c[d", "[", "]", false, {"b"}},
      {"<<x>><<y>>", "<<", ">>", false, {"x", "y"}},
      {"\xC3\xA9[\xC3\xA1]", "[", "]", false, {"\xC3\xA1"}},
      {"]x]", "", "]", false, {}},  // a right match at position 0 ends the search
      {"none", "[", "]", false, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringExtension::Matches(c.input, c.left, c.right, c.include), c.found) << c.input;
  }
}

TEST(StringExtension, WrapCountsUtf16Units) {
  // A line of exactly lineLength units fits: two three-letter words and a space make 7, kept at
  // limit 7 and broken at 6. In the first case, one two has 7 units and adding three would make
  // 13, over 9. The separator splits the input; the breaks written are \n even where it is |.
  struct Case {
    const char* input;
    int32_t lineLength;
    const char* separator;
    const char* wrapped;
  } cases[] = {
      {"one two three", 9, "\n", "one two\nthree"},
      {"one two", 9, "\n", "one two"},                 // every piece shorter: unchanged
      {"one\ntwo", 9, "\n", "one\ntwo"},               // pieces are the lines
      {"one\ntwo three", 9, "\n", "one two\nthree"},   // a piece of 9 units is not shorter
      {"abcdefghij xy", 9, "\n", "\nabcdefghij\nxy"},  // a long first word gets a break too
      {"one\ntwo three four", 9, "\n", "one two\nthree\nfour"},
      {"a|bb|cccccccccc", 5, "|", "a bb\ncccccccccc"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9", 7, "\n",
       "\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9"},  // seven units, not thirteen bytes
      {"\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9", 6, "\n",
       "\xC3\xA9\xC3\xA9\xC3\xA9\n\xC3\xA9\xC3\xA9\xC3\xA9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringExtension::Wrap(c.input, c.lineLength, c.separator), c.wrapped) << c.input;
  }
}

TEST(StringExtension, SubstringEdits) {
  EXPECT_EQ(StringExtension::ReplaceFirst("a-b-c", "-", "+"), "a+b-c");
  EXPECT_EQ(StringExtension::ReplaceFirst("abc", "x", "+"), "abc");
  EXPECT_EQ(StringExtension::ReplaceFirst("\xC3\xA9x\xC3\xA9x", "x", "yy"), "\xC3\xA9yy\xC3\xA9x");
  EXPECT_EQ(StringExtension::Remove("a-b-c", "-b"), "a-c");
  EXPECT_EQ(StringExtension::Remove("abc", "x"), "abc");
  EXPECT_EQ(StringExtension::IfNull("", "none"), "none");
  EXPECT_EQ(StringExtension::IfNull("x", "none"), "x");

  EXPECT_EQ(StringExtension::Between("key=[value];", "[", "]"), "value");
  // Touching delimiters are a valid, empty match; the inputs that throw below lack one or both
  // delimiters or have them in the wrong order.
  EXPECT_EQ(StringExtension::Between("a<<>>b", "<<", ">>"), "");
  EXPECT_EQ(StringExtension::Between("\xC3\xA9(\xC3\xA1)", "(", ")"), "\xC3\xA1");
  for (const char* bad : {"no delimiters", "value]", "[value", "]x["}) {
    EXPECT_THROW((void)StringExtension::Between(bad, "[", "]"), eng::ArgumentError) << bad;
  }
}

TEST(StringExtension, CountsAndIdentifiersInUtf16Units) {
  EXPECT_EQ(StringExtension::Count("banana", u'a'), 3);
  EXPECT_EQ(StringExtension::Count("\xF0\x9F\x98\x80\xF0\x9F\x98\x80", u'\xD83D'), 2);
  EXPECT_EQ(StringExtension::Count("\xC3\xA9t\xC3\xA9", u'\xE9'), 2);

  struct Case {
    // Units other than ASCII letters, digits and underscore become underscores, two for an emoji.
    // A leading digit is kept and gets one in front, so 9 turns into _9, while a leading space is
    // simply replaced.
    const char *input, *identifier;
  } cases[] = {{"3d-model", "_3d_model"},
               {"", ""},
               {"caf\xC3\xA9", "caf_"},
               {"a\xF0\x9F\x98\x80", "a__"},
               {"Name_1", "Name_1"},
               {"9", "_9"},
               {" x", "_x"}};
  for (const Case& c : cases) EXPECT_EQ(StringExtension::ToCodeIdentifier(c.input), c.identifier) << c.input;

  EXPECT_EQ(StringExtension::WordCount("  one two  three "), 3);
  EXPECT_EQ(StringExtension::WordCount(""), 0);
}

TEST(StringExtension, Utf8BytesReplaceLoneSurrogates) {
  EXPECT_EQ(StringExtension::ToUTF8Bytes("\xC3\xA9"), (std::vector<uint8_t>{0xC3, 0xA9}));
  // The bytes ED A0 80 encode the lone surrogate U+D800, which becomes EF BF BD, the UTF-8 form of
  // the replacement character U+FFFD.
  EXPECT_EQ(StringExtension::ToUTF8Bytes("a\xED\xA0\x80"), (std::vector<uint8_t>{'a', 0xEF, 0xBF, 0xBD}));
  EXPECT_EQ(StringExtension::ToUTF8Bytes("\xF0\x9F\x98\x80"), (std::vector<uint8_t>{0xF0, 0x9F, 0x98, 0x80}));
}

TEST(StringExtension, Containment) {
  EXPECT_TRUE(StringExtension::ContainsIgnore("Hello World", "WORLD"));
  EXPECT_TRUE(StringExtension::ContainsIgnore("\xC5\x90SZ", "\xC5\x91sz"));  // ŐSZ contains ősz
  EXPECT_FALSE(StringExtension::ContainsIgnore("Hello", "x"));

  struct Case {
    const char* input;
    bool ignoreCase;
    // An empty list gives true for all and false for any, even with an empty input. An empty input
    // does not contain the empty text, though, so the last case is false for both.
    std::vector<std::string> searched;
    bool all, any;
  } cases[] = {
      {"alpha beta", false, {"alpha", "beta"}, true, true},
      {"alpha beta", false, {"alpha", "BETA"}, false, true},
      {"alpha beta", true, {"alpha", "BETA"}, true, true},
      {"alpha beta", false, {"x", "y"}, false, false},
      {"alpha beta", false, {}, true, false},
      {"", false, {}, true, false},
      {"", false, {""}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringExtension::ContainsAll(c.input, c.ignoreCase, c.searched), c.all) << c.input;
    EXPECT_EQ(StringExtension::ContainsAny(c.input, c.ignoreCase, c.searched), c.any) << c.input;
  }
  EXPECT_TRUE(StringExtension::ContainsAll("abc", {"a", "c"}));
  EXPECT_FALSE(StringExtension::ContainsAll("abc", {"a", "C"}));
  EXPECT_TRUE(StringExtension::ContainsAny("abc", true, {"x", "C"}));

  struct Affix {
    // An empty affix matches at both ends, and one longer than the input at neither. The last
    // affix is the first surrogate of the emoji alone: its bytes differ from the input's, but as a
    // UTF-16 unit it is a prefix.
    const char *input, *affix;
    bool starts, ends;
  } affixes[] = {{"prefix_body", "prefix", true, false},
                 {"body_suffix", "suffix", false, true},
                 {"abc", "", true, true},
                 {"ab", "abc", false, false},
                 {"abc", "abc", true, true},
                 {"\xF0\x9F\x98\x80", "\xED\xA0\xBD", true, false}};
  for (const Affix& a : affixes) {
    EXPECT_EQ(StringExtension::StartsWithFast(a.input, a.affix), a.starts) << a.input;
    EXPECT_EQ(StringExtension::EndsWithFast(a.input, a.affix), a.ends) << a.input;
  }
}

TEST(StringExtension, CaseConversions) {
  struct Case {
    const char *input, *upperFirst, *lowerFirst;
  } cases[] = {
      {"abc", "Abc", "abc"},
      {"Abc", "Abc", "abc"},
      {"\xC5\x91sz", "\xC5\x90sz", "\xC5\x91sz"},  // ősz / Ősz
      {"\xC3\xA1rny\xC3\xA9k", "\xC3\x81rny\xC3\xA9k", "\xC3\xA1rny\xC3\xA9k"},
      {"\xC5\xB0r", "\xC5\xB0r", "\xC5\xB1r"},  // Űr / űr
      {"1st", "1st", "1st"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringExtension::ToUpperFirstChar(c.input), c.upperFirst) << c.input;
    EXPECT_EQ(StringExtension::ToLowerFirstChar(c.input), c.lowerFirst) << c.input;
  }
  EXPECT_EQ(StringExtension::ToUpperFirstChar(""), "") << "an empty label stays empty";
  // Unlike the upper-case helper, this one throws on an empty text, so callers have to test for
  // that first.
  EXPECT_THROW((void)StringExtension::ToLowerFirstChar(""), eng::IndexOutOfRange);

  struct Separated {
    // In these cases the separator goes between a lower-case letter and a following capital or
    // digit: myURL is split once, ABC not at all.
    const char *input, *separator, *result;
  } separated[] = {{"camelCase", "_", "CAMEL_CASE"},
                   {"value2", "_", "VALUE_2"},
                   {"ABC", "_", "ABC"},
                   {"myURL", "_", "MY_URL"},
                   {"aB", "-", "A-B"},
                   {"\xC3\xA1\xC3\x89", "_", "\xC3\x81_\xC3\x89"},
                   {"", "_", ""}};
  for (const Separated& s : separated) {
    EXPECT_EQ(StringExtension::ToUpperSeparated(s.input, s.separator), s.result) << s.input;
  }

  struct Column {
    // A space goes between a lower-case letter and a capital that is itself followed by a
    // lower-case letter. So TotalCount is split, ItemA is not, because nothing follows its A, and
    // HTMLParser is not, because L stands before P.
    const char *input, *result;
  } columns[] = {{"TotalCount", "Total Count"},
                 {"ItemA", "ItemA"},
                 {"A", "A"},
                 {"", ""},
                 {"HTMLParser", "HTMLParser"},
                 {"myValueX", "my ValueX"},
                 {"\xC3\x81rva\xC3\x89va", "\xC3\x81rva \xC3\x89va"}};
  for (const Column& c : columns)
    EXPECT_EQ(StringExtension::AddSpacesToColumnName(c.input), c.result) << c.input;
}

TEST(StringExtension, LineEdits) {
  Lines lines{"a x", "b", "c x"};
  StringExtension::ReplaceWithLine(lines, "x", "first");
  EXPECT_EQ(lines, (Lines{"first", "b", "c x"}));
  StringExtension::ReplaceWithLine(lines, "x", "all", true);
  EXPECT_EQ(lines, (Lines{"first", "b", "all"}));

  lines = {"x-y-x", "b", "x"};
  // Both x in the first matching line go, but later lines are touched only with the flag; a line
  // emptied that way stays in the list.
  StringExtension::RemoveFromLine(lines, "x");
  EXPECT_EQ(lines, (Lines{"-y-", "b", "x"}));
  lines = {"x-y-x", "b", "x"};
  StringExtension::RemoveFromLine(lines, "x", true);
  EXPECT_EQ(lines, (Lines{"-y-", "b", ""}));
}

TEST(StringExtension, InsertBeforeTheLastMatchFromTheThirdLineOn) {
  eng::LogCapture log;
  // Matches sit at indices 0, 1, 3 and 5; the insertion goes before 5, the last, and the text is
  // split at \n into two lines.
  Lines lines{"MARK", "MARK", "x", "MARK", "y", "MARK", "z"};
  StringExtension::InsertBefore(lines, "MARK", "a\nb");
  EXPECT_EQ(lines, (Lines{"MARK", "MARK", "x", "MARK", "y", "a", "b", "MARK", "z"}));
  EXPECT_EQ(log.Count(eng::LogType::Error), 0u);

  lines = {"MARK", "MARK", "x"};
  StringExtension::InsertBefore(lines, "MARK", "a");
  EXPECT_EQ(lines, (Lines{"MARK", "MARK", "x"})) << "the first two lines are never looked at";
  EXPECT_EQ(log.Texts(eng::LogType::Error),
            (std::vector<std::string>{"InsertBefore: element not found: MARK"}));
}

TEST(StringExtension, RemoveBetweenMarkers) {
  struct Case {
    Lines lines;
    Lines result;
    bool found;
  } cases[] = {
      {{"x", "START", "a", "END", "y"}, {"x", "y"}, true},
      {{"START", "START", "a", "END", "b"}, {"START", "b"}, true},  // a later start moves the mark
      {{"START END", "a", "END"}, {}, true},                        // a start line is never the end
      {{"END", "START", "a"}, {"END", "START", "a"}, false},        // an end before any start
      {{"x", "y"}, {"x", "y"}, false},
  };
  for (Case& c : cases) {
    eng::LogCapture log;
    StringExtension::RemoveBetween(c.lines, "START", "END");
    EXPECT_EQ(c.lines, c.result);
    EXPECT_EQ(log.Texts(eng::LogType::Message).size(), c.found ? 0u : 1u);
    if (!c.found) {
      EXPECT_TRUE(log.Contains(eng::LogType::Message, "Unable to find element: START END"));
    }
  }
}

TEST(StringExtension, RandomTexts) {
  eng::Random::ResetShared();
  // The scripted draws are indices into the alphabet: 0 is A, 26 is a, 63 is / and 64 is =, so =
  // can turn up anywhere in the text.
  eng::Random::Shared().Script({0, 64, 26, 63});
  EXPECT_EQ(StringExtension::GenerateBase64(4), "A=a/");
  const std::string base64 = StringExtension::GenerateBase64(200);
  for (char c : base64) EXPECT_NE(StringExtension::BASE64.find(c), std::string_view::npos);
  EXPECT_EQ(StringExtension::GenerateBase64(0), "");

  // The generator is seeded from the engine's clock: a pinned clock gives the same text.
  auto& clock = eng::PlatformServices::Current().clock();
  clock.UseManual(123'000'000);
  const std::string a = StringExtension::GenerateUnicode(50);
  const std::string b = StringExtension::GenerateUnicode(50);
  // Five milliseconds later the seed differs, so the text must too; the two calls before saw the
  // same instant.
  clock.AdvanceNanoseconds(5'000'000);
  const std::string c = StringExtension::GenerateUnicode(50);
  // The clock is shared, so it goes back to real time before other tests use it.
  clock.UseReal();
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  const std::u16string units = eng::text::ToUtf16(a);
  EXPECT_EQ(units.size(), 50u);
  // Surrogates start at U+D800, so units below 0xD7FF cannot be half of a pair.
  for (char16_t u : units) EXPECT_LT(u, 0xD7FF);
}
