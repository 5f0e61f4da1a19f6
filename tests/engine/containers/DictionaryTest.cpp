/*
 * Checks the insertion-ordered containers eng::Dictionary and eng::HashSet, mainly the order in
 * which they enumerate. Entries come out in slot order, and a removed entry leaves a slot that the
 * next add fills, so the expected key lists follow from tracking slots by hand or in a model. The
 * remaining tests cover failing adds and reads, the indexer, changes made during enumeration,
 * copies and custom comparers.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/containers/Dictionary.h"
#include "engine/containers/HashSet.h"

namespace {

template <class D>
std::vector<std::string> KeysOf(const D& d) {
  std::vector<std::string> out;
  for (const auto& k : d.Keys()) out.push_back(k);
  return out;
}

using Keys = std::vector<std::string>;

TEST(Dictionary, FreedSlotsAreReusedMostRecentFirst) {
  eng::Dictionary<std::string, int> d;
  for (const char* k : {"a", "b", "c", "d"}) d.Add(k, 0);
  EXPECT_TRUE(d.Remove("b"));
  EXPECT_TRUE(d.Remove("d"));
  EXPECT_FALSE(d.Remove("zz"));
  d.Add("e", 0);  // takes d's slot (freed last)
  d.Add("f", 0);  // then b's
  d.Add("g", 0);  // then a fresh slot
  // Slots start as a, b, c, d. Removing b and then d frees 1 and 3, so e goes into 3, f into 1 and
  // g into the new slot 4.
  EXPECT_EQ(KeysOf(d), (Keys{"a", "f", "c", "e", "g"}));
  EXPECT_EQ(d.Count(), 5);

  d.Clear();
  d["y"] = 1;
  d["x"] = 2;
  EXPECT_EQ(KeysOf(d), (Keys{"y", "x"}));
}

// Order after many adds, removes and growths matches a plain model of the slot rules.
TEST(Dictionary, OrderFollowsSlotModelThroughGrowth) {
  // The fixed seed gives the same sequence of keys on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  eng::Dictionary<int, int> d;
  eng::HashSet<int> s;
  std::vector<std::optional<int>> slots;
  std::vector<size_t> freed;
  for (int step = 0; step < 5000; ++step) {
    const int key = static_cast<int>(rng() % 300);
    const bool present = d.ContainsKey(key);
    // The random draw stands first so that each step uses two numbers whether or not the key is
    // present. An absent key is added whatever the draw; a present one is removed about one time
    // in three and otherwise left alone.
    if (rng() % 3 == 0 && present) {
      d.Remove(key);
      s.Remove(key);
      for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == key) {
          slots[i].reset();
          freed.push_back(i);
        }
    } else if (!present) {
      d.Add(key, step);
      s.Add(key);
      // The back of freed is the slot emptied last, which is the one the containers must fill
      // first.
      if (!freed.empty()) {
        slots[freed.back()] = key;
        freed.pop_back();
      } else {
        slots.push_back(key);
      }
    }
  }
  std::vector<int> expected, got, gotSet;
  for (auto& k : slots)
    if (k) expected.push_back(*k);
  for (auto& [k, v] : d) got.push_back(k);
  for (int k : s) gotSet.push_back(k);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(gotSet, expected);
  EXPECT_EQ(d.Count(), static_cast<int>(expected.size()));
}

TEST(Dictionary, ErrorsOfAddAndIndexer) {
  eng::Dictionary<std::string, int> d{{"a", 1}};
  try {
    d.Add("a", 2);
    // Reached only if the add did not throw; FAIL also leaves the test.
    FAIL();
  } catch (const eng::DuplicateKey& e) {
    EXPECT_EQ(e.Message(), "An item with the same key has already been added. Key: a");
  }
  EXPECT_EQ(d.At("a"), 1);  // the failed add changed nothing
  // The cast forces a read. Indexing a missing key cannot fail by itself, because assigning to it
  // is how d["y"] = 1 adds an entry.
  EXPECT_THROW((void)static_cast<int>(d["missing"]), eng::KeyNotFound);
  // A compound assignment reads the old value first, so it throws instead of starting from zero.
  EXPECT_THROW(d["missing"] += 1, eng::KeyNotFound);
  EXPECT_EQ(d.Count(), 1);  // a failed read adds nothing

  eng::Dictionary<int, int> n;
  n.Add(-7, 0);
  EXPECT_THROW(
      try { n.Add(-7, 1); } catch (const eng::DuplicateKey& e) {
        // The message is checked here and the exception thrown on, since EXPECT_THROW still has to
        // see it.
        EXPECT_EQ(e.Message(), "An item with the same key has already been added. Key: -7");
        throw;
      },
      eng::DuplicateKey);
}

TEST(Dictionary, IndexerLookupsAndRemove) {
  eng::Dictionary<std::string, int> d;
  d["a"] = 1;
  d["b"] = 2;
  d["a"] = 3;  // set keeps the slot
  d["b"] += 10;
  int x = d["a"];
  EXPECT_EQ(x, 3);
  EXPECT_TRUE(d["b"] == 12);
  // Assigning one indexer result to another copies the value 12 under the key c.
  d["c"] = d["b"];
  EXPECT_EQ(d.At("c"), 12);
  d.Remove("c");
  EXPECT_EQ(KeysOf(d), (Keys{"a", "b"}));

  int v = -1;
  EXPECT_TRUE(d.TryGetValue("b", v));
  EXPECT_EQ(v, 12);
  EXPECT_FALSE(d.TryGetValue("c", v));
  // A failed lookup overwrites the 12 left by the previous call with the default value.
  EXPECT_EQ(v, 0);
  EXPECT_EQ(d.Find("c"), nullptr);
  EXPECT_TRUE(d.ContainsValue(3));
  EXPECT_FALSE(d.ContainsValue(4));
  EXPECT_FALSE(d.TryAdd("a", 9));
  EXPECT_EQ(d.At("a"), 3);

  int removed = 0;
  EXPECT_TRUE(d.Remove("a", removed));
  EXPECT_EQ(removed, 3);
  std::vector<int> values;
  for (int val : d.Values()) values.push_back(val);
  EXPECT_EQ(values, (std::vector<int>{12}));

  const auto& cd = d;
  EXPECT_EQ(cd["b"], 12);
  EXPECT_THROW((void)cd["a"], eng::KeyNotFound);
}

TEST(Dictionary, ChangeDuringEnumerationThrows) {
  eng::Dictionary<int, int> d{{1, 1}, {2, 2}};
  EXPECT_THROW(for (auto& kv : d) d.Add(kv.first + 10, 0), eng::InvalidOperation);
  eng::Dictionary<int, int> e{{1, 1}, {2, 2}};
  // Setting through the indexer counts as a change even though the key is already there.
  EXPECT_THROW(for (auto& kv : e) e[kv.first] = 5, eng::InvalidOperation);
  // Changing a value in place is allowed.
  for (auto& kv : e) kv.second = 7;
  EXPECT_EQ(e.At(2), 7);
}

TEST(Dictionary, CopiesAreCompactAndIndependent) {
  eng::Dictionary<std::string, std::vector<int>> d;
  d["a"] = {1};
  d["b"] = {2};
  d["c"] = {3};
  d.Remove("a");
  // The slots are now free, b, c; the copy packs them to b, c.
  auto copy = d;
  copy.Add("z", {});  // a copy has no freed slots: z goes last
  d.Add("z", {});     // the original reuses a's slot
  EXPECT_EQ(KeysOf(copy), (Keys{"b", "c", "z"}));
  EXPECT_EQ(KeysOf(d), (Keys{"z", "b", "c"}));
  auto moved = std::move(copy);
  EXPECT_EQ(moved.Count(), 3);
  EXPECT_EQ(moved.At("b"), std::vector<int>{2});
}

// Serves as both hash and equality. The two must agree: keys that compare equal need equal hashes,
// so "Key" and "KEY" are both hashed as "key".
struct NoCase {
  size_t operator()(const std::string& s) const {
    std::string l;
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    for (char c : s) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::hash<std::string>()(l);
  }
  bool operator()(const std::string& a, const std::string& b) const {
    // Equal sizes keep b[i] in range in the loop below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    return true;
  }
};

TEST(Dictionary, CustomComparer) {
  eng::Dictionary<std::string, int, NoCase, NoCase> d{NoCase{}, NoCase{}};
  d.Add("Key", 1);
  EXPECT_THROW(d.Add("KEY", 2), eng::DuplicateKey);
  EXPECT_EQ(d["kEy"].Get(), 1);
  eng::HashSet<std::string, NoCase, NoCase> s{NoCase{}, NoCase{}};
  EXPECT_TRUE(s.Add("A"));
  EXPECT_FALSE(s.Add("a"));
  EXPECT_TRUE(s.Contains("a"));
}

TEST(HashSet, OrderAfterRemovalsAndReAdds) {
  eng::HashSet<std::string> s{"a", "b", "c", "a"};
  EXPECT_EQ(s.Count(), 3);
  EXPECT_TRUE(s.Remove("a"));
  EXPECT_TRUE(s.Remove("c"));
  EXPECT_TRUE(s.Add("c"));  // c's own slot, freed last
  EXPECT_TRUE(s.Add("a"));  // then a's
  EXPECT_TRUE(s.Add("d"));
  std::vector<std::string> got(s.begin(), s.end());
  // Removing a and c frees slots 0 and 2. Slot 2 goes to c, slot 0 to a, and d gets the new slot
  // 3.
  EXPECT_EQ(got, (Keys{"a", "b", "c", "d"}));
  EXPECT_THROW(for (const auto& v : s) s.Add(v + "x"), eng::InvalidOperation);
}

}  // namespace
