// The level's first and last motherships: by their parents' x, the earlier one on ties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestWorld.h"
#include "player/Duze.h"

namespace game {
namespace {

// One layout of motherships and the indices expected for it. An index of -1 stands for an empty
// reference.
struct MothershipCase {
  const char* name;
  std::vector<float> parentXs;  // in creation order
  int first;                    // index, -1 for none
  int last;
};

class Motherships : public ::testing::TestWithParam<MothershipCase> {
 protected:
  eng::testing::TestWorld world;
};

TEST_P(Motherships, FirstHasTheSmallestParentXAndLastTheLargest) {
  const MothershipCase& c = GetParam();
  std::vector<eng::Ref<eng::SceneObject>> ships;
  for (size_t i = 0; i < c.parentXs.size(); ++i) {
    // The mothership itself sits off its parent: only the parent's x counts.
    auto parent = world.Spawn("Parent" + std::to_string(i), {c.parentXs[i], 0.f, 0.f});
    // The offset alternates between 0 and 100 to upset the order. In the row "Two" the ships stand
    // at 40 and 90 while their parents are at 40 and -10, so going by the ships' own x would swap
    // first and last.
    ships.push_back(
        parent.Child("Mothership" + std::to_string(i), {100.f * static_cast<float>(i % 2), 0.f, 0.f})
            .Tag("Mothership")
            .ref());
  }
  // Further left than any parent in the table, so it would win as first if the tag were ignored.
  world.Spawn("Decoy", {-500.f, 0.f, 0.f});  // untagged
  const auto expect = [&ships](int index) { return index < 0 ? eng::Ref<eng::SceneObject>() : ships[index]; };
  EXPECT_EQ(Duze::GetMotherShipOnLevel("first"), expect(c.first));
  EXPECT_EQ(Duze::GetMotherShipOnLevel("last"), expect(c.last));
  // Any word other than "first" is treated as "last".
  EXPECT_EQ(Duze::GetMotherShipOnLevel("anything"), expect(c.last));
}

// A lone ship counts as the last and leaves the first empty. In the tie row 0 wins over 1 and 2
// over 3.
const MothershipCase kCases[] = {
    {"None", {}, -1, -1},
    {"OneIsOnlyTheLast", {-10.f}, -1, 0},
    {"Two", {40.f, -10.f}, 1, 0},
    {"Three", {5.f, -3.f, 90.f}, 1, 2},
    {"TiesGoToTheEarlier", {0.f, 0.f, 7.f, 7.f}, 0, 2},
};
INSTANTIATE_TEST_SUITE_P(Duze, Motherships, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MothershipsOff, AnInactiveMothershipIsNotFound) {
  eng::testing::TestWorld world;
  auto a = world.Spawn("A", {-5.f, 0.f, 0.f}).Child("M").Tag("Mothership");
  auto b = world.Spawn("B", {50.f, 0.f, 0.f}).Child("M").Tag("Mothership");
  // With B off one ship is left, so A becomes the last and there is no first. If B still counted,
  // A would be the first.
  b.ref()->SetActive(false);
  EXPECT_FALSE(Duze::GetMotherShipOnLevel("first"));
  EXPECT_EQ(Duze::GetMotherShipOnLevel("last"), a.ref());
}

}  // namespace
}  // namespace game
