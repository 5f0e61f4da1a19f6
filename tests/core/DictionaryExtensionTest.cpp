/*
 * Pins how the dictionary helpers treat colliding keys, entry order, null sources and boxed option
 * values. The append tests flatten results into lists of pairs, so an entry in the wrong place
 * fails just as a wrong value does. Later tests search by predicate, pick the element with the
 * greatest key, and read typed options with a second dictionary as fallback. The last one captures
 * the log twice, the second time under a Hungarian culture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Extensions/DictionaryExtension.h"
#include "engine/containers/Dictionary.h"
#include "engine/core/Delegate.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/meta/TypeOf.h"
#include "engine/text/Culture.h"

namespace {

namespace D = vexa::DictionaryExtension;
using D::OnKeyCollision;
using Dict = eng::Dictionary<std::string, int>;
using Entries = std::vector<std::pair<std::string, int>>;

// Keeps the enumeration order, so comparing two lists checks order as well as content.
Entries EntriesOf(const Dict& d) {
  Entries out;
  for (const auto& [k, v] : d) out.emplace_back(k, v);
  return out;
}

TEST(DictionaryExtension, AppendUnderBothCollisionPolicies) {
  // Shared by all the cases below, which works only because Append leaves its source as it was.
  Dict start;
  start.Add("a", 1);
  struct Case {
    OnKeyCollision policy;
    Entries pairs;
    Entries expected;
  };
  // The policy also applies between the new pairs themselves: with c given twice, Ignore keeps 1
  // and Overwrite ends with 2.
  const Case cases[] = {
      {OnKeyCollision::Ignore, {{"a", 2}, {"b", 3}}, {{"a", 1}, {"b", 3}}},
      {OnKeyCollision::Overwrite, {{"a", 2}, {"b", 3}}, {{"a", 2}, {"b", 3}}},
      {OnKeyCollision::Ignore, {{"c", 1}, {"c", 2}}, {{"a", 1}, {"c", 1}}},
      {OnKeyCollision::Overwrite, {{"c", 1}, {"c", 2}}, {{"a", 1}, {"c", 2}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntriesOf(D::Append(start, c.policy, c.pairs)), c.expected);
  }
  Dict add;
  add.Add("b", 3);
  add.Add("a", 2);
  // With no policy given, Append ignores collisions, so a keeps 1.
  EXPECT_EQ(EntriesOf(D::Append(start, add)), (Entries{{"a", 1}, {"b", 3}}));
  // Overwriting changes the value in place: a stays first although the added dictionary lists b
  // before it.
  EXPECT_EQ(EntriesOf(D::Append(start, add, OnKeyCollision::Overwrite)), (Entries{{"a", 2}, {"b", 3}}));
  // Confirms that the appends above worked on a copy.
  EXPECT_EQ(EntriesOf(start), (Entries{{"a", 1}}));
  EXPECT_EQ(EntriesOf(D::Append(start, {{"a", 5}, {"z", 0}})), (Entries{{"a", 1}, {"z", 0}}));
}

// If the result kept the gap left by a, the new pair would fill it and the order would be d, b, c.
TEST(DictionaryExtension, AppendResultStartsInEnumerationOrderWithoutGaps) {
  Dict start;
  start.Add("a", 1);
  start.Add("b", 2);
  start.Add("c", 3);
  start.Remove("a");  // a freed slot in the source must not place the new pair first
  EXPECT_EQ(EntriesOf(D::Append(start, OnKeyCollision::Ignore, {{"d", 4}})),
            (Entries{{"b", 2}, {"c", 3}, {"d", 4}}));
}

TEST(DictionaryExtension, AddOrSkipAndSet) {
  Dict d;
  D::AddOrSkip(d, std::string("k"), 1);
  D::AddOrSkip(d, std::string("k"), 2);
  EXPECT_EQ(d.At("k"), 1);
  // Set replaces an existing value and also adds a missing key, as the next line shows.
  D::Set(d, std::string("k"), 3);
  D::Set(d, std::string("n"), 4);
  EXPECT_EQ(EntriesOf(d), (Entries{{"k", 3}, {"n", 4}}));
}

TEST(DictionaryExtension, AddOrCombineChainsInOrder) {
  // The callbacks capture the vector by reference, so they may only run while it is alive.
  eng::Dictionary<std::string, std::function<void()>> callbacks;
  std::vector<int> ran;
  D::AddOrCombine(callbacks, std::string("k"), std::function<void()>([&] { ran.push_back(1); }));
  D::AddOrCombine(callbacks, std::string("k"), std::function<void()>([&] { ran.push_back(2); }));
  // Calling an empty std::function throws, so combining one in has to leave the existing chain
  // callable and unchanged.
  D::AddOrCombine(callbacks, std::string("k"), std::function<void()>());
  callbacks.At("k")();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));

  using Chain = eng::MulticastDelegate<void()>;
  eng::Dictionary<std::string, Chain> chains;
  // Clears the record of the first half, as both halves write to the same vector.
  ran.clear();
  D::AddOrCombine(chains, std::string("k"), Chain(eng::Delegate<void()>([&] { ran.push_back(1); })));
  D::AddOrCombine(chains, std::string("k"), Chain(eng::Delegate<void()>([&] { ran.push_back(2); })));
  chains.At("k")();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  // The second delegate joins the first one's list under the same key, which holds two entries
  // instead of a replaced one.
  EXPECT_EQ(chains.At("k").Count(), 2u);
}

TEST(DictionaryExtension, Deconstruct) {
  std::string key;
  int value = 0;
  D::Deconstruct(std::pair<std::string, int>("x", 7), key, value);
  EXPECT_EQ(key, "x");
  EXPECT_EQ(value, 7);
}

TEST(DictionaryExtension, Searches) {
  Dict d;
  d.Add("a", 1);
  d.Add("b", 2);
  d.Add("c", 3);
  auto odd = [](const int& v) { return v % 2 == 1; };
  EXPECT_TRUE(D::AnyValue(d, odd));
  EXPECT_FALSE(D::AnyValue(d, [](const int& v) { return v > 5; }));
  EXPECT_EQ(D::FindValue(d, [](const int& v) { return v > 1; }), 2);
  // No match gives the value type's default, so a caller cannot tell this 0 from a stored 0.
  EXPECT_EQ(D::FindValue(d, [](const int& v) { return v > 5; }), 0);
  eng::Dictionary<int, std::string> names;
  names.Add(1, "one");
  EXPECT_EQ(D::FindValue(names, [](const std::string& v) { return v.empty(); }), "");
  EXPECT_EQ(D::FindAllValue(d, odd), (std::vector<int>{1, 3}));

  // This predicate takes the whole entry, unlike the ones above that take only the value;
  // FindAllValue accepts both forms.
  auto keyNotB = [](const std::pair<const std::string, int>& e) { return e.first != "b"; };
  EXPECT_EQ(D::FindAllValue(d, keyNotB), (std::vector<int>{1, 3}));
  EXPECT_EQ(EntriesOf(D::FindAll(d, keyNotB)), (Entries{{"a", 1}, {"c", 3}}));

  // A null source is checked up front and reported by parameter name, so the predicate is not what
  // fails.
  const Dict* absent = nullptr;
  try {
    (void)D::FindAll(absent, keyNotB);
    // Reached only if nothing was thrown.
    FAIL();
  } catch (const eng::ArgumentNull& error) {
    EXPECT_EQ(error.ParamName(), "source");
  }
  EXPECT_THROW((void)D::FindAllValue(absent, keyNotB), eng::ArgumentNull);
}

TEST(DictionaryExtension, MaxTakesTheFirstGreatestKey) {
  const std::vector<std::string> texts{"abc", "defgh", "ijklm"};
  // Counts key computations, to show that each element's key is worked out once and not again for
  // every comparison.
  int calls = 0;
  auto length = [&calls](const std::string& s) {
    ++calls;
    return s.size();
  };
  // The last two texts both have length 5, and a tie keeps the earlier one.
  EXPECT_EQ(D::Max(texts, length), "defgh");
  EXPECT_EQ(calls, 3);
  // An empty sequence gives a default element instead of throwing.
  EXPECT_EQ(D::Max(std::vector<std::string>{}, length), "");

  // Has no comparison operators, so Max can order these keys only through CompareTo.
  struct Version {
    int n;
    int CompareTo(const Version& other) const { return n < other.n ? -1 : n > other.n ? 1 : 0; }
  };
  const std::vector<int> numbers{3, 9, 2};
  // The keys are -3, -9 and -2; the greatest is -2, which belongs to 2.
  EXPECT_EQ(D::Max(numbers, [](int v) { return Version{-v}; }), 2);

  const std::vector<int>* absent = nullptr;
  EXPECT_THROW((void)D::Max(absent, [](int v) { return v; }), eng::ArgumentNull);
}

}  // namespace

namespace optiontest {
enum class Mode : int32_t { Off = 0, On = 1 };
// Registers the enumerator names, which lets a boxed On print as its name further down.
ENG_ENUM(Mode, "Tests.Mode", Off, On)
}  // namespace optiontest

namespace {

using D::Options;

TEST(DictionaryExtension, OptionsWithFallback) {
  Options options;
  options.Add("count", eng::Box(int32_t{3}));
  options.Add("none", eng::Box());
  Options defaults;
  // Uses the same key with a real value, so a wrong fall-through to the defaults would show up as
  // 9.
  defaults.Add("none", eng::Box(int32_t{9}));
  defaults.Add("speed", eng::Box(2.5f));

  EXPECT_EQ(D::GetBaseObject(options, "count").As<int32_t>(), 3);
  EXPECT_FALSE(D::GetBaseObject(options, "none", &defaults).HasValue());  // present, even as none
  // Without defaults a missing key gives an empty box; with defaults that lack it too, the lookup
  // throws, as checked below.
  EXPECT_FALSE(D::GetBaseObject(options, "missing").HasValue());
  EXPECT_EQ(D::GetBaseObject(options, "speed", &defaults).As<float>(), 2.5f);
  EXPECT_THROW((void)D::GetBaseObject(options, "missing", &defaults), eng::KeyNotFound);

  EXPECT_EQ(D::GetTypeArg<int32_t>(options, "count"), 3);
  EXPECT_EQ(D::GetTypeArg<int32_t>(options, "missing"), 0);
  // The entry is present but empty, so the result is the type's default and not the 9 from the
  // defaults.
  EXPECT_EQ(D::GetTypeArg<int32_t>(options, "none", &defaults), 0);
  EXPECT_EQ(D::GetTypeArg<float>(options, "speed", &defaults), 2.5f);
  // A value of another type throws and is not converted to text.
  EXPECT_THROW((void)D::GetTypeArg<std::string>(options, "count"), eng::InvalidCast);
}

TEST(DictionaryExtension, PrintDictionaryLogsOneLinePerEntry) {
  Options options;
  options.Add("n", eng::Box(int32_t{-4}));
  options.Add("f", eng::Box(0.25f));
  options.Add("s", eng::Box("text"));
  options.Add("b", eng::Box(true));
  options.Add("e", eng::Box(optiontest::Mode::On));
  options.Add("z", eng::Box());
  eng::LogCapture log;
  D::PrintDictionary(options);
  // An empty box prints as nothing, but the space after its key stays.
  EXPECT_EQ(log.Texts(eng::LogType::Message),
            (std::vector<std::string>{"n -4", "f 0.25", "s text", "b True", "e On", "z "}));

  // Floats follow the current culture, as the runtime's texts do.
  Options numbers;
  // 0.25 and -1.5 have exact binary forms, so their texts are short and differ only in the decimal
  // sign.
  numbers.Add("f", eng::Box(0.25f));
  numbers.Add("d", eng::Box(-1.5));
  // Stays in force to the end of the test, so the checks that expect a decimal point have to come
  // first.
  eng::CurrentCultureScope hungarian(eng::Culture::Get("hu-HU"));
  eng::LogCapture hu;
  D::PrintDictionary(numbers);
  EXPECT_EQ(hu.Texts(eng::LogType::Message), (std::vector<std::string>{"f 0,25", "d -1,5"}));
}

}  // namespace
