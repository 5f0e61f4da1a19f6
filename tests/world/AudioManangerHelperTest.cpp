/*
 * Loads a scene whose object carries AudioManangerHelper, switches to an empty scene and checks
 * that the object can still be found and is marked persistent.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/testing/TestWorld.h"
#include "world/AudioManangerHelper.h"

namespace {

TEST(AudioManangerHelper, KeepsItsObjectAcrossSceneLoads) {
  eng::testing::TestWorld world;
  world.RegisterScene("Menu", [](eng::SceneBuilder& scene) {
    scene.Object("AudioManager").Add<game::AudioManangerHelper>();
  });
  world.RegisterScene("Level", [](eng::SceneBuilder&) {});
  world->LoadScene("Menu");
  // Lets the component run before its scene is replaced.
  world.Frame();
  world->LoadScene("Level");
  world.Frames(2);
  EXPECT_EQ(world->GetActiveScene().name(), "Level");
  auto audio = world->Find("AudioManager");
  ASSERT_TRUE(audio);
  EXPECT_TRUE(audio->IsPersistent());
}

}  // namespace
