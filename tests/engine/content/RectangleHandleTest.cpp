// A handle to a rectangle names an object whose components give it one.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/content/ContentFixture.h"

namespace eng::test {
namespace {

constexpr const char* kStick = R"({
  "kind": "Template",
  "root": {
    "name": "Stick",
    "components": [{"type": "FixedJoystick", "fields": {"background": {"path": "Back"}, "handle": {"path": "Plain"}}}],
    "children": [
      {"name": "Back", "components": [{"type": "Image"}]},
      {"name": "Plain"}
    ]
  }
})";

TEST_F(ContentTest, ARectangleHandleNamesAnObjectThatAGraphicGivesARectangle) {
  RegisterEngineComponentTypes(ComponentTypes::Of(world.world()));
  Resource("Tests/Stick", kStick);
  // The plain object has no rectangle: the file is refused, naming the place.
  EXPECT_THROW(files().CheckTemplate("Tests/Stick"), ContentError);
  EXPECT_FALSE(world->InstantiateTemplate("Tests/Stick"));

  Resource("Tests/Stick2", R"({"kind": "Template", "root": {"name": "Stick",
    "components": [{"type": "FixedJoystick", "fields": {"background": {"path": "Back"}}}],
    "children": [{"name": "Back", "components": [{"type": "Image"}]}]}})");
  const Ref<SceneObject> stick = world->InstantiateTemplate("Tests/Stick2");
  ASSERT_TRUE(stick);
  const Ref<RectTransform> back = stick->GetComponent<FixedJoystick>()->background;
  ASSERT_TRUE(back);
  EXPECT_EQ(back->sceneObject()->name(), "Back");
}

}  // namespace
}  // namespace eng::test
