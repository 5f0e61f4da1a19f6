/*
 * Checks the growing text buffer, its number, clock, JSON and placeholder writers, and the reader
 * that walks a flat JSON-like text with a cursor. Appends return the builder, so most cases build
 * a text in one chain and compare the result in a table. Clear resets the length but keeps the
 * buffer, and Get and Format empty one shared instance, so a text being built there does not
 * survive them. The reader is used in text order: a key, then the value after its colon, with the
 * type of the argument choosing how the value is parsed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/FastString.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"

using namespace vexa;

// The length must stay below the buffer size. Fifteen characters fit in 16 slots; the sixteenth
// would leave none spare, so the size doubles to 32.
TEST(FastString, GrowsByDoublingKeepingOneSpareSlot) {
  FastString text;
  EXPECT_EQ(text.Buffer.size(), 16u);
  for (int k = 0; k < 15; ++k) text.Append('a');
  EXPECT_EQ(text.Buffer.size(), 16u);
  text.Append('a');
  EXPECT_EQ(text.Buffer.size(), 32u) << "the 16th character grows the buffer";
  EXPECT_EQ(text.ToString(), std::string(16, 'a'));

  text.Clear();
  EXPECT_EQ(text.Length, 0);
  // Doubling goes on until the request fits: 32, 64, 128.
  text.EnsureCapacity(100);
  EXPECT_EQ(text.Buffer.size(), 128u);
  text.Append(std::string(200, 'b'));  // a block copy
  EXPECT_EQ(text.Buffer.size(), 256u);
  EXPECT_EQ(text.ToString(), std::string(200, 'b'));
  text.Clear().Append("x");
  EXPECT_EQ(text.Buffer.size(), 256u) << "never shrinks";
}

TEST(FastString, AppendsChainAndWriteTheirTexts) {
  // Float and double texts have at most three decimals by default, with ties to the even digit and
  // trailing zeros dropped: -0.0625 is 62.5 thousandths and gives 062, 0.1875 is 187.5 and gives
  // 188. With zero places the fraction is cut, so 2.5 gives 2. INT_MIN has its own case because
  // its positive counterpart does not fit an int. The flag of AppendJsonKey lowers the first
  // letter, also a two-byte UTF-8 one. In the escaped text the literal is split after \x01 because
  // the f would otherwise be read as part of the hex escape.
  struct Case {
    std::string text;
    const char* expected;
  } cases[] = {
      {FastString().Append('x').Append("yz").Append(std::string("!")).ToString(), "xyz!"},
      {FastString().Append(-305).Append(0).Append(INT_MIN).ToString(), "-3050-2147483648"},
      {FastString().Append(true).Append(',').Append(false).ToString(), "true,false"},
      {FastString().Append(1.5f).Append(' ').Append(2.0f).Append(' ').Append(-0.0625f).ToString(),
       "1.5 2 -0.062"},
      {FastString().Append(1.9996f).ToString(), "2"},
      {FastString().Append(0.1875).Append(' ').Append(3.14159, 4).Append(' ').Append(2.5, 0).ToString(),
       "0.188 3.1416 2"},
      {FastString().AppendNull().ToString(), "null"},
      {FastString().AppendJsonKey("Name", true).ToString(), "\"name\":"},
      {FastString().AppendJsonKey("Name").ToString(), "\"Name\":"},
      {FastString().AppendJsonKey("\xC3\x81rva", true).ToString(), "\"\xC3\xA1rva\":"},
      {FastString().AppendJsonKey("", true).ToString(), "\"\":"},
      {FastString().AppendLine("ab").ToString(), "ab\n"},
      {FastString().AppendStringEscaped("plain").ToString(), "\"plain\""},
      {FastString()
           .AppendStringEscaped("a\"b\\c\nd\te\x01"
                                "f\xC3\xA9")
           .ToString(),
       "\"a\\\"b\\\\c\\nd\\te\\u0001f\xC3\xA9\""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);

  FastString text;
  // Four letters, two quotes and the colon make 7; "ab" and its newline bring the length to 10, so
  // the newline sits at index 9.
  EXPECT_EQ(text.AppendJsonKey("Name", true).Length, 7);
  EXPECT_EQ(text.AppendLine("ab").Length, 10);
  EXPECT_EQ(text.Buffer[9], '\n');
}

TEST(FastString, ClockTexts) {
  // One second in ticks of 100 ns.
  constexpr int64_t kSecond = 10'000'000;
  // Partial seconds are cut, not rounded: one tick below an hour is still 00:59:59. The minute
  // form does not roll over into hours, so 3723 s reads 62:03. The hour form counts whole hours
  // when given ticks, up to 99:59:59 here, but a TimeSpan shows only its hour part: 1 day 2:03:04
  // reads 02:03:04.
  struct Case {
    std::string text;
    const char* expected;
  } cases[] = {
      {FastString().AppendSecondAsTime(125).ToString(), "02:05"},
      {FastString().AppendSecondAsTime(0).ToString(), "00:00"},
      {FastString().AppendSecondAsTime(5999).ToString(), "99:59"},
      {FastString().AppendTickAsTime(125 * kSecond).ToString(), "02:05"},
      {FastString().AppendTickAsTime(3723 * kSecond + kSecond / 2).ToString(), "62:03"},
      {FastString().AppendTickAsTimeHH_MM_SS(3723 * kSecond).ToString(), "01:02:03"},
      {FastString().AppendTickAsTimeHH_MM_SS(3900 * kSecond).ToString(), "01:05:00"},
      {FastString().AppendTickAsTimeHH_MM_SS(359999 * kSecond).ToString(), "99:59:59"},
      {FastString().AppendTickAsTimeHH_MM_SS(3600 * kSecond - 1).ToString(), "00:59:59"},
      {FastString().AppendTickAsTimeHH_MM_SS(eng::TimeSpan(1, 2, 3, 4)).ToString(), "02:03:04"},
      {FastString().AppendTickAsTimeHH_MM_SS(eng::TimeSpan(23, 59, 59)).ToString(), "23:59:59"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

// Each index is one pass over the text, replacing every occurrence of its placeholder. That pass
// does not look into what it has just inserted, so "{0}" given as argument 0 stays as it is.
// Unclosed or stray braces and unused arguments leave the text alone.
TEST(FastString, FormatFillsPlaceholdersInIndexOrder) {
  struct Case {
    std::string text;
    const char* expected;
  } cases[] = {
      {FastString::Format("{0} of {1}", 3, 10), "3 of 10"},
      {FastString::Format("{0}+{0}={1}", 2, 4), "2+2=4"},
      {FastString::Format("no placeholder", 1), "no placeholder"},
      {FastString::Format("{0", 1), "{0"},
      {FastString::Format("}", "x"), "}"},
      {FastString::Format("{0}", "a text longer than the sixteen characters of a fresh buffer"),
       "a text longer than the sixteen characters of a fresh buffer"},
      {FastString::Format("[{0}]", ""), "[]"},
      {FastString::Format("{0}{1}{2}", "a", "b", "c"), "abc"},
      {FastString::Format("{0}{1}{2}", "a", 2, "c"), "a2c"},
      {FastString::Format("{0}{1}{2}", "a", "b", -3), "ab-3"},
      {FastString::Format("{0}{1}{2}", 1, 22, 333), "122333"},
      {FastString::Format("{0}:{1}", 7, "x"), "7:x"},
      {FastString::Format("{0}:{1}", "x", 7), "x:7"},
      {FastString::Format("{1}{0}", "a", "b"), "ba"},
      {FastString::Format("{2}{2}", "a", "b", "c"), "cc"},
      {FastString::Format("{0}-{1}", 1234567890, -5), "1234567890--5"},
      // A replacement holding a later placeholder is filled again when that index comes.
      {FastString::Format("{0}-{1}", "<{1}>", "B"), "<B>-B"},
      {FastString::Format("{0}", "{0}"), "{0}"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(FastString, TheSharedInstanceIsEmptiedByGetAndFormat) {
  FastString& shared = FastString::Get();
  // Instance returns the same object as Get but does not empty it, so it can be used to look at
  // what was left there.
  EXPECT_EQ(&shared, &FastString::Instance());
  shared.Append("left over");
  EXPECT_EQ(FastString::Get().Length, 0);
  FastString::Get().Append("abc").ReplaceFormat(0, 5);
  EXPECT_EQ(FastString::Format("{0}", 5), "5");
  // Format builds its text in the shared instance and leaves it there; the "abc" appended before
  // is gone.
  EXPECT_EQ(FastString::Instance().ToString(), "5");
}

TEST(FastString, RandomDrawsDigitsSignsAndABC) {
  eng::Random::ResetShared();
  // Each draw is added to '0' in character order: 0 gives '0', 9 gives '9', 10 gives ':', 16 gives
  // '@', 17 gives 'A' and 19 gives 'C'. The second call goes past the six scripted draws, so only
  // its range is checked.
  eng::Random::Shared().Script({0, 9, 10, 16, 17, 19});
  EXPECT_EQ(FastString().Random(6).ToString(), "09:@AC");
  const std::string drawn = FastString().Random(100).ToString();
  EXPECT_EQ(drawn.size(), 100u);
  for (char c : drawn) EXPECT_TRUE(c >= '0' && c <= 'C') << c;
}

TEST(FastString, InternalCopiesStayInsideTheBuffer) {
  FastString text;
  // Copies 3 characters to index 2 without touching Length; a caller that wants them in the text
  // has to set the length itself.
  text.INTERNAL_SetString("abcdef", 2, 3);
  EXPECT_EQ(std::string(text.Buffer.data() + 2, 3), "abc");
  EXPECT_EQ(text.Length, 0);
  text.INTERNAL_SetStringLowerFirstChar("XYZ", 0, 3);
  EXPECT_EQ(std::string(text.Buffer.data(), 3), "xYZ");
  // Index 14 plus 3 characters ends at 17, past the 16 slots. The next call asks for 4 characters
  // of a source that has 3, which raises the other error.
  EXPECT_THROW(text.INTERNAL_SetString("abc", 14, 3), eng::IndexOutOfRange);
  EXPECT_THROW(text.INTERNAL_SetString("abc", 0, 4), eng::ArgumentOutOfRange);
}

TEST(FastStringReader, ReadsAFlatJsonLikeText) {
  eng::LogCapture log;
  FastStringReader reader(
      "{\n  \"name\": \"Duze Ship\",\n  \"level\":-42,\n  \"speed\": 1.25,\n"
      "  \"alive\": false, \"shield\":true, \"score\": 7}");
  EXPECT_EQ(reader.ReadKey(), "name");
  std::string name;
  reader.ReadNextValue(name);
  EXPECT_EQ(name, "Duze Ship");
  EXPECT_EQ(reader.ReadKey(), "level");
  int32_t level = 0;
  reader.ReadNextValue(level);
  EXPECT_EQ(level, -42);
  EXPECT_EQ(reader.ReadKey(), "speed");
  float speed = 0;
  reader.ReadNextValue(speed);
  EXPECT_EQ(speed, 1.25f);
  EXPECT_EQ(reader.ReadKey(), "alive");
  bool alive = true;
  reader.ReadNextValue(alive);
  EXPECT_FALSE(alive);
  EXPECT_EQ(reader.ReadKey(), "shield");
  bool shield = false;
  reader.ReadNextValue(shield);
  EXPECT_TRUE(shield);
  EXPECT_EQ(reader.ReadKey(), "score");
  int32_t score = 0;
  reader.ReadNextValue(score);
  EXPECT_EQ(score, 7);
  EXPECT_EQ(reader.ReadKey(), std::nullopt) << "the end of the text";

  // For numbers the log holds the raw text with its leading space, the character that ended it,
  // and the parsed value: " 7", "}" and "7" give " 7}7". The last ReadKey finds no key and logs an
  // empty name.
  EXPECT_EQ(log.Texts(eng::LogType::Message),
            (std::vector<std::string>{
                "ReadKey name", "ReadNextValue Duze Ship", "ReadKey level", "ReadNextValue -42,-42",
                "ReadKey speed", "ReadNextValue  1.25,1.25", "ReadKey alive", "ReadNextValue False",
                "ReadKey shield", "ReadNextValue True", "ReadKey score", "ReadNextValue  7}7", "ReadKey "}));
}

TEST(FastStringReader, NumbersAndLiteralsAfterAColon) {
  struct IntCase {
    const char* text;
    // Spaces between digits are passed over, so "1 2 3" reads as 123, and 2147483648 wraps to
    // INT_MIN. The variable starts at 1 so that a parsed 0 shows it was really written.
    int32_t value;
  } ints[] = {{":-42}", -42}, {": 0,", 0}, {":2147483648}", INT_MIN}, {":1 2 3}", 123}};
  for (const IntCase& c : ints) {
    FastStringReader reader(c.text);
    int32_t value = 1;
    reader.ReadNextValue(value);
    EXPECT_EQ(value, c.value) << c.text;
  }
  struct FloatCase {
    const char* text;
    // Fractions of powers of two, so the parsed floats can be compared exactly.
    float value;
  } floats[] = {{":1.25,", 1.25f}, {":-0.5}", -0.5f}, {":3}", 3.f}, {":10.0625,", 10.0625f}};
  for (const FloatCase& c : floats) {
    FastStringReader reader(c.text);
    float value = 1;
    reader.ReadNextValue(value);
    EXPECT_EQ(value, c.value) << c.text;
  }
  FastStringReader reader(":false,\"next\"");
  bool value = true;
  reader.ReadNextValue(value);
  EXPECT_FALSE(value);
  char c = 0;
  EXPECT_TRUE(reader.Read(c));
  EXPECT_EQ(c, 'e') << "the cursor stops on the literal's last letter";
}

// ArrayHasNextElement skips spaces and peeks: it must not consume the element, which the caller
// reads next. After "1," it meets the closing bracket, so a trailing comma does not count as
// another element.
TEST(FastStringReader, ArrayCursor) {
  FastStringReader reader("\"list\": [ 1, ]");
  EXPECT_TRUE(reader.GoToArrayStart());
  EXPECT_TRUE(reader.ArrayHasNextElement());
  EXPECT_EQ(reader.ReadNext(), '1') << "the position is left in front of the element";
  EXPECT_EQ(reader.ReadNext(), ',');
  EXPECT_FALSE(reader.ArrayHasNextElement());
  EXPECT_EQ(reader.ReadNext(), ']') << "the position is left in front of the bracket";
  EXPECT_FALSE(reader.ArrayHasNextElement()) << "the end of the text";
  EXPECT_THROW((void)reader.ReadNext(), eng::IndexOutOfRange);

  FastStringReader skip("ab");
  skip.SkipChar();
  EXPECT_EQ(skip.ReadNext(), 'b');
  FastStringReader none("abc");
  EXPECT_FALSE(none.FindNext('x'));
}

// A number without a closing comma or brace runs off the end and raises, and so does a string
// value without its closing quote. An unclosed key gives nullopt instead, the same answer as the
// end of the text, so a caller cannot tell the two apart.
TEST(FastStringReader, UnclosedTextsFail) {
  eng::LogCapture log;
  FastStringReader number(":12");
  int32_t value = 0;
  EXPECT_THROW(number.ReadNextValue(value), eng::IndexOutOfRange);

  FastStringReader open("\"abc");
  EXPECT_EQ(open.ReadKey(), std::nullopt);
  FastStringReader openValue(":\"abc");
  std::string text;
  EXPECT_THROW(openValue.ReadNextValue(text), eng::ArgumentOutOfRange);
  FastStringReader empty("");
  EXPECT_THROW(empty.ReadNextValue(text), eng::ArgumentOutOfRange);
}
