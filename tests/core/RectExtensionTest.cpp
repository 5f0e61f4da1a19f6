// Rectangle, camera-frustum and UI-group helpers.
#include <gtest/gtest.h>

#include "core/Extensions/CameraExtension.h"
#include "core/Extensions/RectExtension.h"
#include "core/Extensions/UIExtension.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasGroup.h"

namespace vexa::test {
namespace {

namespace RE = vexa::Extensions::RectExtension;
namespace CE = vexa::CameraExtension;

// The rectangle spans x 1 to 4 and y 2 to 6, given as position and size. Moving a minimum edge
// keeps the opposite edge in place, so the size changes too: AddXMin by 1 gives x 2 and width 2,
// with the right edge still at 4. Moving a maximum edge changes the size alone, as when SetYMax to
// 10 gives height 10 - 2 = 8. Add ignores the z of its vector.
TEST(RectExtension, MovesAndEdges) {
  const eng::Rect r{1.f, 2.f, 3.f, 4.f};
  struct Case {
    const char* name;
    eng::Rect got;
    eng::Rect expected;
  } cases[] = {
      {"AddXY", RE::AddXY(r, 1.f, -1.f), {2.f, 1.f, 3.f, 4.f}},
      {"Add", RE::Add(r, {1.f, 1.f, 9.f}), {2.f, 3.f, 3.f, 4.f}},
      {"AddX", RE::AddX(r, 2.f), {3.f, 2.f, 3.f, 4.f}},
      {"AddY", RE::AddY(r, 2.f), {1.f, 4.f, 3.f, 4.f}},
      {"AddWidth", RE::AddWidth(r, 2.f), {1.f, 2.f, 5.f, 4.f}},
      {"AddHeight", RE::AddHeight(r, 2.f), {1.f, 2.f, 3.f, 6.f}},
      {"AddXMin", RE::AddXMin(r, 1.f), {2.f, 2.f, 2.f, 4.f}},
      {"AddXMax", RE::AddXMax(r, 1.f), {1.f, 2.f, 4.f, 4.f}},
      {"AddYMin", RE::AddYMin(r, 1.f), {1.f, 3.f, 3.f, 3.f}},
      {"AddYMax", RE::AddYMax(r, 1.f), {1.f, 2.f, 3.f, 5.f}},
      {"SetXMin", RE::SetXMin(r, 0.f), {0.f, 2.f, 4.f, 4.f}},
      {"SetXMax", RE::SetXMax(r, 5.f), {1.f, 2.f, 4.f, 4.f}},
      {"SetYMin", RE::SetYMin(r, 4.f), {1.f, 4.f, 3.f, 2.f}},
      {"SetYMax", RE::SetYMax(r, 10.f), {1.f, 2.f, 3.f, 8.f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.expected);
  }
  EXPECT_EQ(RE::GetRightSide(r), 4.f);
  EXPECT_EQ(RE::GetRightSide(r, 1.5f), 5.5f);
  // Only left and right are averaged, (3 + 4) / 2; the hundreds at top and bottom would show if
  // they were included.
  EXPECT_EQ(RE::GetHorizontalAverage(eng::RectOffset(3, 4, 100, 100)), 3.5f);
}

// The x and y of each rectangle are taken as its centre, not as a corner. The limit on each axis
// is half the summed sizes, (2 + 1) / 2 = 1.5: offsets of 1.4 overlap, even where rectangles
// measured from their corners would not, and exactly 1.5 does not.
TEST(RectExtension, IntersectComparesCentres) {
  const eng::Rect a{0.f, 0.f, 2.f, 2.f};
  EXPECT_TRUE(RE::Intersect(a, {0.f, 0.f, 1.f, 1.f}));
  EXPECT_TRUE(RE::Intersect(a, {1.4f, -1.4f, 1.f, 1.f}));
  EXPECT_FALSE(RE::Intersect(a, {1.5f, 0.f, 1.f, 1.f}));  // exactly half the summed widths apart
  EXPECT_FALSE(RE::isIntersect(a, {0.f, -1.5f, 1.f, 1.f}));
}

// The order of the draws matters to anyone replaying a seed: x comes from 1 to 5 first, then y
// from 5 to 9. The 3D form adds a z of 0.
TEST(RectExtension, RandomPointsDrawXFirst) {
  eng::testing::TestWorld world;
  eng::Random::Shared().Script({3.f, 7.f});
  EXPECT_EQ(RE::RandomV2({1.f, 5.f, 4.f, 4.f}), eng::Vector2(3.f, 7.f));
  eng::Random::Shared().Script({1.f, 9.f});
  EXPECT_EQ(RE::RandomV3({1.f, 5.f, 4.f, 4.f}), eng::Vector3(1.f, 9.f, 0.f));
}

// The height is 2 * distance * tan(angle / 2), so 10 at 90 degrees gives 20, and the other
// functions solve the same relation for angle or distance. The tangent forms take tan(angle / 2)
// ready made: 2 * 10 * 0.5 = 10. Width is height times aspect.
TEST(CameraExtension, FrustumFormulas) {
  EXPECT_NEAR(CE::GetFrustumHeight(10.f, 90.f), 20.f, 1e-4f);
  EXPECT_NEAR(CE::GetFieldOfView(10.f, 20.f), 90.f, 1e-4f);
  EXPECT_NEAR(CE::GetCurrentTangent(90.f), 1.f, 1e-6f);
  EXPECT_NEAR(CE::GetDistanceFromFrustumHeight(20.f, 90.f), 10.f, 1e-4f);
  EXPECT_EQ(CE::GetFrustumHeightWithTangent(10.f, 0.5f), 10.f);
  EXPECT_EQ(CE::GetDistanceFromFrustumHeightWithTangent(10.f, 0.5f), 10.f);
  EXPECT_EQ(CE::GetFrustumWidthFromHeight(10.f, 1.5f), 15.f);
  eng::testing::TestWorld world;
  // Without an argument the tangent comes from the main camera, found by its tag. It throws while
  // the world has none, so this check has to precede the spawn.
  EXPECT_THROW((void)CE::GetCurrentTangent(), eng::NullReference);
  auto cam = world.Spawn("Main").Tag("MainCamera").Add<eng::Camera>();
  cam->fieldOfView = 90.f;
  EXPECT_NEAR(CE::GetCurrentTangent(), 1.f, 1e-6f);
}

// The search goes upwards from the element. With no group at all the element counts as
// interactable, and one blocking group above is enough to disable it. A group that ignores its
// parents ends the search, which hides the blocking parent, but its own setting still applies, as
// the last check shows.
TEST(UIExtension, GroupsAboveDecideUnlessOneBelowIgnoresThem) {
  eng::testing::TestWorld world;
  auto parent = world.Spawn("Parent");
  auto element = world.Spawn("Element");
  element.transform()->SetParent(parent.transform());
  EXPECT_TRUE(UIExtension::IsCanvasGroupInteractable(element.transform()));
  auto above = parent->AddComponent<eng::CanvasGroup>();
  above->SetInteractable(false);
  EXPECT_FALSE(UIExtension::IsCanvasGroupInteractable(element.transform()));
  auto own = element->AddComponent<eng::CanvasGroup>();
  own->SetIgnoreParentGroups(true);
  EXPECT_TRUE(UIExtension::IsCanvasGroupInteractable(element.transform()));
  own->SetInteractable(false);
  EXPECT_FALSE(UIExtension::IsCanvasGroupInteractable(element.transform()));
}

}  // namespace
}  // namespace vexa::test
