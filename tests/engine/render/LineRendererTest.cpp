/*
 * Checks the line renderer's point list, its bounds, its own material instance, and the two ways a
 * line is made from existing data, by copying an object and by loading a template. Each test
 * builds its own TestWorld and spawns the line there, so no points or log entries pass from one
 * test to the next. Bad indexes do not throw, so they are checked through the returned value and
 * the errors in the world's log.
 */
#include <gtest/gtest.h>

#include "engine/content/ComponentTypes.h"
#include "engine/content/SceneFiles.h"
#include "engine/render/LineRenderer.h"
#include "engine/testing/TestWorld.h"

namespace {

TEST(LineRenderer, PointsCanBeSetOneByOneOrAllAtOnce) {
  eng::testing::TestWorld world;
  auto line = world.Spawn("Beam").Add<eng::LineRenderer>();
  EXPECT_EQ(line->positionCount(), 0);
  line->SetPositionCount(2);
  line->SetPosition(0, {1.f, 2.f, 0.f});
  line->SetPosition(1, {4.f, -2.f, 0.f});
  EXPECT_EQ(line->GetPosition(1), eng::Vector3(4.f, -2.f, 0.f));
  line->SetPositionCount(3);  // grows with zero points
  EXPECT_EQ(line->GetPosition(2), eng::Vector3::zero);
  // Replaces the whole list, so the count drops from 3 to 1 without a call to SetPositionCount.
  line->SetPositions({{0.f, 0.f, 0.f}});
  EXPECT_EQ(line->positionCount(), 1);
  // A negative count is treated as 0 and empties the line.
  line->SetPositionCount(-4);
  EXPECT_EQ(line->positionCount(), 0);
}

TEST(LineRenderer, AnIndexOutsideThePointsIsRefusedWithAnError) {
  eng::testing::TestWorld world;
  auto line = world.Spawn("Beam").Add<eng::LineRenderer>();
  line->SetPositionCount(1);
  // With one point only index 0 is valid. The three values lie below the range, just past its end,
  // and far outside it.
  for (int index : {-1, 1, 7}) {
    line->SetPosition(index, {9.f, 9.f, 9.f});
    EXPECT_EQ(line->GetPosition(index), eng::Vector3::zero) << index;
  }
  // The refused writes must not be moved to the nearest valid index, which would have put 9s into
  // this point.
  EXPECT_EQ(line->GetPosition(0), eng::Vector3::zero);
  // Three indexes, each refused once by SetPosition and once by GetPosition, give 6 errors.
  EXPECT_EQ(world.log().Count(eng::LogType::Error), 6u);
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error, "index 7 is outside the line's 1 points"));
}

TEST(LineRenderer, EnabledSortingOrderAndTheMaterialOffsetAreItsOwn) {
  eng::testing::TestWorld world;
  auto shared = world->CreateDataAsset<eng::Material>();
  auto a = world.Spawn("A").Add<eng::LineRenderer>();
  auto b = world.Spawn("B").Add<eng::LineRenderer>();
  a->sharedMaterials = {shared};
  b->sharedMaterials = {shared};
  // Asking for material() gives the line its own instance of the shared material, so the offset
  // reaches neither the other line nor the shared asset.
  a->material()->mainTextureOffset.x += 0.01f;
  a->sortingOrder = -1;
  a->SetEnabled(false);
  // Also shows that a later call returns the same instance. A new one each time would read 0 here.
  EXPECT_FLOAT_EQ(a->material()->mainTextureOffset.x, 0.01f);
  EXPECT_FLOAT_EQ(b->material()->mainTextureOffset.x, 0.f);
  EXPECT_FLOAT_EQ(shared->mainTextureOffset.x, 0.f);
  EXPECT_FALSE(a->enabled());
  EXPECT_TRUE(b->enabled());
}

TEST(LineRenderer, BoundsEncloseThePointsInWorldOrLocalSpace) {
  eng::testing::TestWorld world;
  auto line = world.Spawn("Beam", {10.f, 0.f, 0.f}).Add<eng::LineRenderer>();
  line->SetPositions({{0.f, 0.f, 0.f}, {2.f, 4.f, 0.f}});
  // In world space the points are used as they are: the centre is (0 + 2) / 2 = 1 and (0 + 4) / 2
  // = 2, and the object's x of 10 plays no part.
  EXPECT_EQ(line->bounds().center, eng::Vector3(1.f, 2.f, 0.f));
  line->useWorldSpace = false;
  // The same points now count from the object, so its x is added: 10 + 1 = 11. The size stays the
  // same, because the object is only moved.
  EXPECT_EQ(line->bounds().center, eng::Vector3(11.f, 2.f, 0.f));
  EXPECT_EQ(line->bounds().size(), eng::Vector3(2.f, 4.f, 0.f));
}

TEST(LineRenderer, ACopyTakesItsPointsAndWidths) {
  eng::testing::TestWorld world;
  auto line = world.Spawn("Beam").Add<eng::LineRenderer>();
  line->SetPositions({{1.f, 1.f, 0.f}, {3.f, 1.f, 0.f}});
  line->startWidth = 0.2f;
  line->endWidth = 0.05f;
  // Copies the whole scene object and looks up the line on the copy, so the values must have come
  // across with the component.
  auto copy =
      world->Instantiate(eng::Ref<eng::SceneObject>(line->sceneObject()))->GetComponent<eng::LineRenderer>();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetPositions(), line->GetPositions());
  EXPECT_FLOAT_EQ(copy->startWidth, 0.2f);
  EXPECT_FLOAT_EQ(copy->endWidth, 0.05f);
}

TEST(LineRenderer, ATemplateFileSetsItsPointsAndWidths) {
  eng::testing::TestWorld world;
  // Must run before the template is loaded, since the file names its component type only by the
  // text "LineRenderer".
  eng::RegisterEngineComponentTypes(eng::ComponentTypes::Of(world.world()));
  world->platform().resources().Register("Tests/Beam", R"({"kind": "Template", "root": {"name": "Beam",
      "components": [{"type": "LineRenderer", "enabled": false,
                      "fields": {"positions": [[0, 0, 0], [1, 2, 0]], "startWidth": 0.1, "sortingOrder": 3}}]}})");
  (void)eng::SceneFiles::Of(world.world());
  // The path is the one registered above, so no file on disk is needed. If loading fails, the
  // assertion below prints the world's log, which can hold the reason.
  auto beam = world->LoadTemplate("Tests/Beam");
  ASSERT_TRUE(beam) << ::testing::PrintToString(world.log().AllTexts());
  auto line = beam->GetComponent<eng::LineRenderer>();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), eng::Vector3(1.f, 2.f, 0.f));
  EXPECT_FLOAT_EQ(line->startWidth, 0.1f);
  // The template does not mention endWidth, so the component's default of 1 remains.
  EXPECT_FLOAT_EQ(line->endWidth, 1.f);
  EXPECT_EQ(line->sortingOrder, 3);
  EXPECT_FALSE(line->enabled());
}

}  // namespace
