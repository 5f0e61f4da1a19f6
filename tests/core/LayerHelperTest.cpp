/*
 * Tests the lookups between layer names, layer numbers and bit masks, and the masks built from the
 * 2D and 3D collision settings. LayerHelper keeps its answers in static maps and does not look
 * again, so the first question a test asks decides what it sees later. The mask helpers use bit n
 * for layer n and pass over names that belong to no layer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Extensions/LayerMaskExtensions.h"
#include "core/LayerHelper.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/testing/TestWorld.h"

using vexa::LayerHelper;
namespace lm = vexa::Extensions::LayerMaskExtensions;

namespace {

// The memo maps live for the run; each test starts them empty over the built-in names.
class LayerHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // Clears the maps through the references LayerHelper hands out, then the engine's own state.
  // Running it after a test as well keeps changed names and settings from reaching other tests in
  // the same process.
  static void Reset() {
    LayerHelper::IntLayers().clear();
    LayerHelper::StringLayers().clear();
    LayerHelper::Get3DLayersCache().clear();
    LayerHelper::Get2DLayersCache().clear();
    eng::LayerMask::ResetLayerNames();
    eng::Physics::ResetSettings();
  }
};

TEST_F(LayerHelperTest, NamesAreMemoisedAndMissLaterRenames) {
  eng::LayerMask::SetLayerName(9, "Mineral");
  EXPECT_EQ(LayerHelper::LayerToName(9), "Mineral");
  EXPECT_EQ(LayerHelper::NameToLayer("Mineral"), 9);
  // Asked before a layer is called Gold, so that -1 goes into the map and outlasts the naming
  // below.
  EXPECT_EQ(LayerHelper::NameToLayer("Gold"), -1);
  eng::LayerMask::SetLayerName(9, "Ore");
  eng::LayerMask::SetLayerName(10, "Gold");
  EXPECT_EQ(LayerHelper::LayerToName(9), "Mineral");
  EXPECT_EQ(&LayerHelper::LayerToName(9), &LayerHelper::LayerToName(9));
  EXPECT_EQ(LayerHelper::NameToLayer("Gold"), -1);  // the unknown answer is kept too
  EXPECT_EQ(LayerHelper::LayerToName(11), "");
}

TEST_F(LayerHelperTest, MasksOfNumbers) {
  struct Case {
    int layer;
    int32_t want;
  };
  // The layer number counts modulo 32, as with & 31: -1 lands on bit 31 and 33 on bit 1.
  const Case cases[] = {{0, 1}, {8, 256}, {31, INT32_MIN}, {-1, INT32_MIN}, {33, 2}};
  for (const auto& c : cases) EXPECT_EQ(LayerHelper::GetMask(c.layer), c.want) << c.layer;
  const std::vector<int> layers{0, 3, -1};
  EXPECT_EQ(LayerHelper::GetMask(layers), static_cast<int32_t>(0x80000009u));
  EXPECT_EQ(lm::LayerNumbersToMask(layers).value, static_cast<int32_t>(0x80000009u));
  EXPECT_EQ(lm::Create(std::span<const int>(layers)).value, static_cast<int32_t>(0x80000009u));
  EXPECT_EQ(lm::Inverse(0).value, -1);
  EXPECT_TRUE(lm::Contains(0x10, 4));
  EXPECT_FALSE(lm::Contains(0x10, 5));
}

TEST_F(LayerHelperTest, NameMasksSkipUnknownNames) {
  eng::LayerMask::SetLayerName(8, "Player");
  eng::LayerMask::SetLayerName(9, "Enemy");
  const std::vector<std::string> names{"Player", "Plaeyr", "Enemy"};
  // Layers 8 and 9 give 0x100 | 0x200. The unknown name resolves to -1, which has to be dropped
  // before shifting, or it would set bit 31 too.
  EXPECT_EQ(lm::NamesToMask(names).value, 0x300);
  EXPECT_EQ(lm::Create(std::span<const std::string>(names)).value, 0x300);
  const std::vector<std::string> typo{"Plaeyr"};
  EXPECT_EQ(lm::AddToMask(1, typo).value, 1);
  // A misspelt name must not clear layer 31.
  EXPECT_EQ(lm::RemoveFromMask(INT32_MIN, typo).value, INT32_MIN);
  const std::vector<std::string> enemy{"Enemy"};
  EXPECT_EQ(lm::RemoveFromMask(0x301, enemy).value, 0x101);
  EXPECT_EQ(lm::AddToMask(1, enemy).value, 0x201);
}

TEST_F(LayerHelperTest, MaskNamesLeaveOutUnnamedLayers) {
  eng::LayerMask::SetLayerName(8, "Player");
  // Layer 13 has no name here, so its bit adds neither text nor a separator.
  const eng::LayerMask mask = (1 << 0) | (1 << 8) | (1 << 13);
  EXPECT_EQ(lm::MaskToNames(mask), (std::vector<std::string>{"Default", "Player"}));
  EXPECT_EQ(lm::MaskToString(mask), "Default, Player");
  EXPECT_EQ(lm::MaskToString(mask, " | "), "Default | Player");
  EXPECT_EQ(lm::MaskToString(1 << 13), "");
}

TEST_F(LayerHelperTest, HitMasksFromTheCollisionMatrices) {
  eng::testing::TestWorld world;
  // All 32 bits are set while layer 8 ignores nothing. This call also stores the answer that the
  // check after the later change expects.
  EXPECT_EQ(LayerHelper::Get2DLayerHitMask(8), -1);
  eng::Physics2D::IgnoreLayerCollision(9, 4);
  EXPECT_EQ(LayerHelper::Get2DLayerHitMask(9), ~(1 << 4));
  eng::Physics::IgnoreLayerCollision(3, 3);
  EXPECT_EQ(LayerHelper::Get3DLayerHitMask(3), ~(1 << 3));
  EXPECT_EQ(LayerHelper::Get3DLayerHitMask(4), -1);
  // Memoised: later matrix changes are not seen.
  eng::Physics2D::IgnoreLayerCollision(8, 1);
  eng::Physics::IgnoreLayerCollision(4, 0);
  EXPECT_EQ(LayerHelper::Get2DLayerHitMask(8), -1);
  EXPECT_EQ(LayerHelper::Get3DLayerHitMask(4), -1);
}

}  // namespace
