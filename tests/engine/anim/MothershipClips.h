#pragma once
// A mothership's clip animation for tests: "mothership_arrive" (1 s, once), "mothership_idle"
// (2 s, loop) and "mothership_leave" (0.5 s, once); each clip raises the object from y 0 to
// y = its length. Nothing plays automatically.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/testing/TestWorld.h"

namespace anim_test {

inline eng::AnimationClip RisingClip(const char* name, float length, eng::WrapMode mode) {
  eng::AnimationClip c;
  c.name = name;
  c.length = length;
  c.wrapMode = mode;
  c.positionKeys = {{0.f, {0.f, 0.f, 0.f}}, {length, {0.f, length, 0.f}}};
  return c;
}

struct MothershipFixture : ::testing::Test {
  eng::testing::TestWorld world;
  eng::Ref<eng::Animation> animation;

  void SetUp() override {
    animation = world.Spawn("Mothership").Add<eng::Animation>();
    animation->playAutomatically = false;
    animation->AddClip(RisingClip("mothership_arrive", 1.f, eng::WrapMode::Once));
    animation->AddClip(RisingClip("mothership_idle", 2.f, eng::WrapMode::Loop));
    animation->AddClip(RisingClip("mothership_leave", 0.5f, eng::WrapMode::Once));
  }
  [[nodiscard]] float Time(const char* clip) { return (*animation)[clip]->time; }
};

}  // namespace anim_test
