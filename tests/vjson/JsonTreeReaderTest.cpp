// The direct text -> tree reader against the token reader: every text gives the same tree
// (kinds, values, names, order, absent entries) or the same error (type and message).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "tests/vjson/TreeOutcome.h"
#include "vjson/JsonData.h"
#include "vjson/JsonMapper.h"
#include "vjson/JsonTreeReader.h"

using namespace vexa;
using treetest::Describe;
using treetest::Outcome;

namespace {

// Checks one text; true when the direct reader took it.
bool Same(const std::string& text) {
  // The token reader's outcome is the reference; a thrown error becomes text as well, so failures
  // can be compared like trees.
  const std::string byTokens = Outcome([&] { return detail::ReadTreeByTokens(text); });
  // ToObject is the public entry, and it must agree with the reference whether or not the direct
  // reader takes the text.
  EXPECT_EQ(Outcome([&] { return JsonMapper::ToObject(text); }), byTokens) << "text: " << text;
  JsonData::Ptr direct;
  // Declining is not a mismatch, since the outcome through ToObject has been compared already. The
  // caller decides whether declining was expected.
  if (!detail::TryReadTree(text, direct)) return false;
  std::string described;
  Describe(direct, described);
  EXPECT_EQ(described, byTokens) << "taken directly: " << text;
  return true;
}

TEST(JsonTreeReader, TrickyTextsReadAsTheTokenReaderReadsThem) {
  struct Case {
    const char* text;
    bool direct;  // the direct reader takes it
  };
  // The flag is checked in both directions. A text wrongly declined would still read correctly
  // through the token reader, so without the flag the lost shortcut would go unnoticed.
  const Case cases[] = {
      {R"({"a":1,"b":[1,2.5,"x",null,true,false,3000000000,-2147483648,-2147483649]})", true},
      {R"({"a":1,"a":[2],"b":3,"a":{}})", true},  // a repeated name keeps its place
      // Escaped names kept while inner objects open and close; names alike in length and ends.
      {R"({"ab":1,"x":{"cd":2,"ef":[{"gh":3}]},"ab":4,"name":5,"note":6,"name":7})", true},
      {R"({"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11,"k3":"x"})",
       true},
      {R"({"":1,"":2})", true},
      {R"({"k":"v"})", true},  // short texts close to the end
      {R"(["0123456789abcde","0123456789abcdef"])", true},
      {"[]", true},
      {"{}", true},
      {" \t\v\f\r\n[ 1 ,\v2\f]\n", true},
      {"[-0,-0.0,0e0,1E5,1e-5,0.5e+3,123456789012345678]", true},
      {"[9223372036854775807,-9223372036854775808]", true},
      {"[9223372036854775808]", false},  // beyond 64 bits: Int 0
      {"[99999999999999999999]", false},
      {"[1e400]", false},
      {"[1e-400,-1e-400]", false},
      {"[1e+,2]", false},
      {"[1.]", false},
      {"[.5]", false},
      {"[01]", false},
      {"[+1]", false},
      {"[-]", false},
      {"[1", false},
      {"[12", false},
      {"[1 2]", false},
      {"[1,]", false},
      {R"({"a":1,})", false},
      {R"({"a" 1})", false},
      {R"({a:1})", false},
      {"[1:2]", false},
      {"[1}", false},
      {"{]", false},
      {"[true false]", false},
      {"[truex]", false},
      {"[tru]", false},
      {"[nul]", false},
      {"[TRUE]", false},
      {R"(["a\"b\\c\/d\'e\b\f\n\r\t"])", true},
      {R"(["\u00e9\u00E9\u0000\u20AC"])", true},
      {R"(["\uD83D\uDE00", "x\uD83D\uDE00y"])", true},
      {R"(["\uD83D"])", false},  // a lone high half
      {R"(["\uDE00"])", false},  // a lone low half
      {R"(["\uD83Dx\uDE00"])", false},
      {R"(["\uD83D\uD83D\uDE00"])", false},
      {R"(["\u12"])", false},
      {R"(["\u12G4"])", false},
      {R"(["\x"])", false},
      {"[\"raw\ncontrol\x01\tbytes\"]", true},
      {"[\"Sz\xC3\xA9p \xE2\x82\xAC \xF0\x9F\x98\x80\"]", true},
      {"[\"\xC3\"]", false},          // a cut sequence
      {"[\"\xED\xA0\x80\"]", false},  // a surrogate's three-byte form
      {"[\"\xED\xA0\x80\xED\xB0\x80\"]", false},
      {"[\"\xFF\"]", false},
      {"[\"\xC0\x80\"]", false},  // an overlong form
      {"[\"a", false},
      {"[\"a\\", false},
      {"['a']", false},
      {R"({'a':'b'})", false},
      {"[1]// a comment", false},
      {"[/* c */1]", false},
      {"", false},
      {"  ", false},
      {"5 ", false},
      {"\"x\"", false},
      {"null", false},
      {"\xEF\xBB\xBF[1]", false},  // a byte order mark
      {"[1]]", true},              // the one token looked at beyond the root passes
      {"[1] [2]", true},
      {"[1] \"", true},
      {"[1]x", false},
      {"[1] 5", false},
      {"[1] -", false},
      {"[1] 'a", false},
      {"[1]\xC3\xA9", false},
      {R"({"":-0e5}8}})", false},
      {"{\"a\":1}\x01", false},
      {"[\"a\"\"b\"]", false},
      {"{\"a\":1 \"b\":2}", false},
      {"[{\"a\":[{\"b\":[[],{}]}]}]", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Same(c.text), c.direct) << "text: " << c.text;
  // A zero byte is a character like any other: raw inside a text, invalid between tokens.
  EXPECT_TRUE(Same(std::string("[\"a\0b\"]", 7)));
  // The explicit length keeps the zero byte. Built from the bare literal, the string would end at
  // the zero and become [1], which the direct reader takes.
  EXPECT_FALSE(Same(std::string("[1]\0", 4)));
  EXPECT_FALSE(Same(std::string("[1,\0]", 5)));
}

// Nest(3) gives [[[]]].
std::string Nest(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonTreeReader, NestingWithinTheLimitIsTakenBeyondItTheTokenReaderRefuses) {
  EXPECT_TRUE(Same(Nest(64)));
  EXPECT_FALSE(Same(Nest(65)));
  // Objects count towards the limit too: one object around 64 arrays makes 65 levels.
  EXPECT_FALSE(Same("{\"a\":" + Nest(64) + "}"));
  EXPECT_FALSE(Same(Nest(100000)));  // no stack is spent on the depth
}

TEST(JsonTreeReader, LongArraysBesideShortOnes) {
  // The root has three elements: an array of 40001 numbers, the short [1,[2,3]], and an object
  // whose array holds 5000 texts and a number. Long and short arrays thus finish within the same
  // read.
  std::string text = "[[";
  for (int i = 0; i < 40000; ++i) text += std::to_string(i) + ",";
  text += "0],[1,[2,3]],{\"a\":[";
  for (int i = 0; i < 5000; ++i) text += "\"x\",";
  text += "4]}]";
  EXPECT_TRUE(Same(text));
}

// Deterministic JSON-ish texts: well-formed values (valid when unmutated) and the same with a
// few bytes changed, inserted or removed.
class TextMaker {
 public:
  explicit TextMaker(uint32_t seed) : seed_(seed) {}

  std::string Make() {
    std::string out;
    Value(out, 0, true);
    // About half of the texts stay unchanged: a quarter by the first draw, and a third of the rest
    // when Next(3) gives 0. The others get one or two edits.
    const uint32_t edits = Next(4) == 0 ? 0 : Next(3);
    for (uint32_t i = 0; i < edits && !out.empty(); ++i) {
      // The position is below the size, so it is valid for replacing and erasing. The loop stops
      // on an empty text, as Next(0) would divide by zero.
      const size_t at = Next(static_cast<uint32_t>(out.size()));
      static const char kBytes[] =
          "{}[],:\"'\\/ \t\n\v-+.eE0159atfnu\x01\x7F\xC3\xA9\xED\xFF"
          "\0";  // a zero byte too
      // Subtracting 1 leaves out the literal's own terminator but keeps the zero byte written
      // before it.
      const char b = kBytes[Next(sizeof kBytes - 1)];
      switch (Next(3)) {
        case 0:
          out[at] = b;
          break;
        case 1:
          out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), b);
          break;
        default:
          out.erase(at, 1);
          break;
      }
    }
    return out;
  }

 private:
  // Returns a number from 0 to n - 1; n must not be 0. The unsigned arithmetic wraps by design,
  // and the shift drops the low bits, which repeat quickly in such a generator: the lowest one
  // simply alternates.
  uint32_t Next(uint32_t n) {
    seed_ = seed_ * 1664525u + 1013904223u;
    return (seed_ >> 8) % n;
  }

  void Space(std::string& out) {
    // Three of the seven entries are empty, so tokens often stand side by side.
    static const char* const kSpaces[] = {"", "", "", " ", "\n  ", "\t", "\v\f\r"};
    out += kSpaces[Next(7)];
  }

  // Used for names and values alike. Joining up to three pieces can put the two surrogate halves
  // together as a pair or leave one alone, which the direct reader declines. The small set of
  // pieces also makes repeated names in one object likely.
  void Text(std::string& out) {
    static const char* const kPieces[] = {"a",
                                          "key",
                                          "Sz\xC3\xA9p",
                                          "\\n",
                                          "\\\"",
                                          "\\\\",
                                          "\\/",
                                          "\\'",
                                          "\\u00e9",
                                          "\\u20AC",
                                          "\\uD83D\\uDE00",
                                          "\\uD83D",
                                          "\\uDE00",
                                          "\xF0\x9F\x98\x80",
                                          "\n",
                                          "\x01",
                                          " ",
                                          "\\t\\b\\f\\r",
                                          "e",
                                          "\xE2\x82\xAC"};
    out += '"';
    for (uint32_t i = 0, n = Next(4); i < n; ++i) out += kPieces[Next(sizeof kPieces / sizeof *kPieces)];
    out += '"';
  }

  void Number(std::string& out) {
    // The values sit on both sides of the limits where the result changes kind or the direct
    // reader gives up: 2147483647 and 2147483648 for 32 bits, 9223372036854775807 and
    // 9223372036854775808 for 64 bits, 1e400 for a double.
    static const char* const kNumbers[] = {"0",
                                           "-0",
                                           "7",
                                           "-12",
                                           "2147483647",
                                           "2147483648",
                                           "-2147483649",
                                           "9223372036854775807",
                                           "9223372036854775808",
                                           "-9223372036854775809",
                                           "12345678901234567890123",
                                           "0.5",
                                           "-1.25",
                                           "3.141592653589793",
                                           "1e5",
                                           "1E-5",
                                           "2.5e+10",
                                           "1e400",
                                           "-1e-400",
                                           "4.9e-324",
                                           "1.7976931348623157e308",
                                           "0.1e1",
                                           "-0.0"};
    out += kNumbers[Next(sizeof kNumbers / sizeof *kNumbers)];
  }

  void Value(std::string& out, int depth, bool root) {
    // The root is always an object or an array, since bare values are declined. Below depth 5 the
    // draw starts at 2, which leaves out containers, so the recursion ends after at most six
    // nested levels.
    const uint32_t kind = root ? Next(2) : (depth > 5 ? 2 + Next(6) : Next(8));
    switch (kind) {
      case 0:
      case 1: {
        const bool object = kind == 0;
        out += object ? '{' : '[';
        Space(out);
        // Zero to four elements, so empty containers occur too.
        for (uint32_t i = 0, n = Next(5); i < n; ++i) {
          if (i > 0) {
            out += ',';
            Space(out);
          }
          if (object) {
            Text(out);
            Space(out);
            out += ':';
            Space(out);
          }
          Value(out, depth + 1, false);
          Space(out);
        }
        out += object ? '}' : ']';
        break;
      }
      case 2:
      case 3:
        Number(out);
        break;
      case 4:
      case 5:
        Text(out);
        break;
      default: {
        static const char* const kWords[] = {"true", "false", "null"};
        out += kWords[Next(3)];
        break;
      }
    }
    // Nested values get their trailing space from the loop above; only the root has no such
    // caller.
    if (root) Space(out);
  }

  uint32_t seed_;
};

TEST(JsonTreeReader, GeneratedTextsReadAsTheTokenReaderReadsThem) {
  // The seed is fixed, so a failing text comes up again on the next run.
  TextMaker maker(20240613u);
  int direct = 0;
  constexpr int kTexts = 30000;
  for (int i = 0; i < kTexts; ++i) {
    const std::string text = maker.Make();
    direct += Same(text) ? 1 : 0;
    // Stops at the first mismatch, whose text Same has already printed, instead of flooding the
    // output.
    if (::testing::Test::HasFailure()) break;
  }
  // Both outcomes are exercised: the direct reader takes the plain texts and hands over the rest.
  EXPECT_GT(direct, kTexts / 10);
  // For 30000 texts the count must lie between 3000 and 27000, both excluded.
  EXPECT_LT(direct, kTexts * 9 / 10);
}

}  // namespace

namespace {

// The elements of an array as text.
std::string Ints(const std::vector<int32_t>& v) {
  // Matches the compact form of ToJson: the values 1 and 2 give [1,2].
  std::string out = "[";
  for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
  return out + "]";
}

}  // namespace

// A read array holds exactly its elements; every change (and a cached text) must keep them whole
// as its block moves to one with room.
TEST(JsonTreeReader, ReadArraysTakeEveryChange) {
  // Each step makes the same change to the tree and to a plain vector, which serves as the model
  // of what the tree should hold.
  struct Step {
    const char* name;
    std::function<void(JsonData&, std::vector<int32_t>&)> apply;
  };
  // The "text" step alters no element. It is there so that a text has been produced before the
  // next change, which must not leave it in use.
  const Step steps[] = {
      {"text", [](JsonData& d, std::vector<int32_t>&) { (void)d.ToJson(); }},
      {"add", [](JsonData& d, std::vector<int32_t>& m) { d.Add(JsonData(int32_t{9})), m.push_back(9); }},
      {"insert front",
       [](JsonData& d, std::vector<int32_t>& m) {
         d.Insert(0, std::make_shared<JsonData>(int32_t{7}));
         m.insert(m.begin(), 7);
       }},
      {"remove last", [](JsonData& d, std::vector<int32_t>& m) { d.RemoveAt(d.Count() - 1), m.pop_back(); }},
      {"remove first", [](JsonData& d, std::vector<int32_t>& m) { d.RemoveAt(0), m.erase(m.begin()); }},
      {"set", [](JsonData& d, std::vector<int32_t>& m) { d.Set(0, JsonData(int32_t{5})), m[0] = 5; }},
      {"clear", [](JsonData& d, std::vector<int32_t>& m) { d.Clear(), m.clear(); }},
  };
  for (const char* text : {"[1,2,3]", "[1]", "[4,5,6,7,8,9,10,11,12,13,14,15,16,17]"}) {
    for (const Step& first : steps) {
      // Seven steps paired with seven over three start texts make 147 rounds, each on a freshly
      // read tree.
      for (const Step& second : steps) {
        JsonData::Ptr tree;
        // Calls the direct reader itself, because ToObject could fall back to the other one and
        // hide which reader built the array.
        ASSERT_TRUE(detail::TryReadTree(text, tree));
        std::vector<int32_t> model;
        for (int32_t i = 0; i < tree->Count(); ++i) model.push_back(tree->Get(i)->GetInt());
        for (const Step* s : {&first, &second}) {
          // Skips the removals and "set" once the array is empty, for instance after "remove last"
          // on [1]. On an empty vector pop_back, erase(begin()) and m[0] are undefined.
          if (model.empty() && std::string(s->name).find("remove") == 0) continue;
          if (model.empty() && std::string(s->name) == "set") continue;
          s->apply(*tree, model);
          EXPECT_EQ(tree->ToJson(), Ints(model)) << text << ": " << first.name << ", then " << second.name;
        }
        // Forty more elements force growth from whatever state the two steps left, including a
        // cleared array. The text is compared again afterwards.
        for (int n = 0; n < 40; ++n) tree->Add(JsonData(n)), model.push_back(n);
        EXPECT_EQ(tree->ToJson(), Ints(model)) << text << ": " << first.name << ", then " << second.name;
      }
    }
  }
}

// Values read on one thread may be dropped on another.
TEST(JsonTreeReader, TreesReadOnOneThreadAreDroppedOnAnother) {
  std::vector<JsonData::Ptr> trees;
  for (int i = 0; i < 200; ++i)
    trees.push_back(JsonMapper::ToObject("[[1,2],{\"a\":[3,\"x\"]}," + std::to_string(i) + "]"));
  // Must be taken before the vector is moved away. It shares one inner object, which has to
  // outlive the tree it came from.
  JsonData::Ptr kept = trees[7]->Get(1);
  // Moving the vector into the closure leaves this thread without a hold on the trees, so clear()
  // drops them on the other thread; mutable is what allows that call.
  std::thread other([moved = std::move(trees)]() mutable { moved.clear(); });
  // Goes on reading while the other thread may still be dropping, so that taking and giving back
  // memory can overlap.
  for (int i = 0; i < 200; ++i) (void)JsonMapper::ToObject("[1,[2,[3]]]");
  // A std::thread must be joined before it is destroyed, and joining first also means that kept is
  // checked after the trees are gone.
  other.join();
  EXPECT_EQ(kept->ToJson(), R"({"a":[3,"x"]})");
}

// Read texts and objects live in blocks of their own kind; changing the kind gives them back.
TEST(JsonTreeReader, ReadTextsAndObjectsTakeChangesOfKind) {
  JsonData::Ptr tree;
  ASSERT_TRUE(detail::TryReadTree(R"({"a":"x","b":{"c":"a text longer than a short one"}})", tree));
  // Shares the node inside the tree, so a change made through this pointer shows in the tree's
  // text.
  JsonData::Ptr a = tree->Get("a");
  a->SetString("y");
  EXPECT_EQ(tree->ToJson(), R"({"a":"y","b":{"c":"a text longer than a short one"}})");
  a->SetInt(3);
  // First the long text gives way to an array, then its parent object becomes a text and drops
  // that array.
  tree->Get("b")->Get("c")->SetJsonType(JsonType::Array);
  tree->Get("b")->SetString("z");
  EXPECT_EQ(tree->ToJson(), R"({"a":3,"b":"z"})");
  tree->SetJsonType(JsonType::Array);
  EXPECT_EQ(tree->ToJson(), "[]");
  // The root has let go of its members, yet this pointer keeps its node alive with the last value
  // set, 3.
  EXPECT_EQ(a->ToJson(), "3");
}
