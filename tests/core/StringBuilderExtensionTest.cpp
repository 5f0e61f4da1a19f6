/*
 * Checks the append helpers that add text to a std::string, in plain, formatted and indented
 * forms, with \n or \r\n line ends. The indent level is one value shared by StringBuilderExtension
 * and StringExtension, so each test sets it through a scope guard that puts the old one back. The
 * format table runs at level 1, where an indent is four spaces.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Extensions/StringBuilderExtension.h"

using namespace vexa;

namespace {
// The old level is read in the initialiser list, before the body overwrites it; restoring it in
// the destructor keeps one test's level from leaking into the next.
struct IndentLevel {
  explicit IndentLevel(int32_t level) : previous(StringBuilderExtension::Indent()) {
    StringBuilderExtension::Indent(level);
  }
  ~IndentLevel() { StringBuilderExtension::Indent(previous); }
  int32_t previous;
};
}  // namespace

TEST(StringBuilderExtension, IndentIsSharedWithStringExtension) {
  IndentLevel level(2);
  EXPECT_EQ(StringExtension::Indent, 2);
  std::string sb;
  // Level 2 means eight spaces. IndentAppend writes no line end, so the indent of b lands on the
  // same line, right after a.
  StringBuilderExtension::IndentAppend(sb, "a");
  StringBuilderExtension::IndentAppendLine(sb, "b");
  StringBuilderExtension::IndentAppendLineUnix(sb, "c");
  StringBuilderExtension::IndentAppendLineWindows(sb, "d");
  EXPECT_EQ(sb, "        a        b\n        c\n        d\r\n");
}

TEST(StringBuilderExtension, LineEndingsAndFormats) {
  IndentLevel level(1);
  std::string sb;
  std::string& same = StringBuilderExtension::AppendLineUnix(sb, "x");
  EXPECT_EQ(&same, &sb) << "appends chain on the same text";
  StringBuilderExtension::AppendLineUnix(sb);
  StringBuilderExtension::AppendLineWindows(sb, "y");
  StringBuilderExtension::AppendLineWindows(sb);
  EXPECT_EQ(sb, "x\n\ny\r\n\r\n");

  struct Case {
    std::string text;
    const char* expected;
  } cases[] = {
      {[] {
         std::string s;
         StringBuilderExtension::AppendLineUnixFormat(s, "{0}={1}", "a", 1);
         return s;
       }(),
       "a=1\n"},
      {[] {
         std::string s;
         StringBuilderExtension::AppendLineWindowsFormat(s, "<{0:D2}>", 7);
         return s;
       }(),
       "<07>\r\n"},
      // The five-argument forms write the indent first; the shorter ones do not.
      {[] {
         std::string s;
         StringBuilderExtension::AppendLineUnixFormat(s, "{0}{1}{2}{3}", 1, 2, 3, 4);
         return s;
       }(),
       "1234\n"},
      {[] {
         std::string s;
         StringBuilderExtension::AppendLineUnixFormat(s, "{0}{1}{2}{3}{4}", 1, 2, 3, 4, 5);
         return s;
       }(),
       "    12345\n"},
      {[] {
         std::string s;
         StringBuilderExtension::AppendLineWindowsFormat(s, "{4}{3}{2}{1}{0}", 1, 2, 3, 4, 5);
         return s;
       }(),
       "    54321\r\n"},
      {[] {
         // Here the indent does not depend on the number of arguments: a single one already yields
         // four spaces before v.
         std::string s;
         StringBuilderExtension::IndentAppendLineUnixFormat(s, "{0}", "v");
         return s;
       }(),
       "    v\n"},
      {[] {
         std::string s;
         StringBuilderExtension::IndentAppendLineWindowsFormat(s, "{0}{1}{2}{3}{4}{5}", 1, 2, 3, 4, 5, 6);
         return s;
       }(),
       "    123456\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}
