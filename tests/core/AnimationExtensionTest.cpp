// Waiting for a clip animation and posing an object at a clip's end; the cached look-up.
#include <gtest/gtest.h>

#include <utility>

#include "core/Extensions/AnimationExtension.h"
#include "core/VexaBehaviour.h"
#include "engine/anim/Animation.h"
#include "engine/scene/Time.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/anim/MothershipClips.h"

namespace vexa::test {
namespace {

using AnimationFixture = anim_test::MothershipFixture;

// Runs a routine of the extension and notes the frame it ended in.
class Runner final : public eng::Behaviour {
 public:
  int endedAtFrame = -1;
  eng::Routine Run(eng::Routine inner) {
    co_yield std::move(inner);
    endedAtFrame = eng::Time::frameCount();
  }
};

class Probe final : public VexaBehaviour {};

TEST_F(AnimationFixture, SampleEndPosesAtTheLastFrame) {
  animation->Play("mothership_idle");
  EXPECT_TRUE(AnimationExtension::SampleEnd(animation, "mothership_leave"));
  EXPECT_FLOAT_EQ(animation->transform()->localPosition().y, 0.5f);
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_FALSE(AnimationExtension::SampleEnd(animation, "nowhere"));
}

TEST_F(AnimationFixture, WhilePlayingWaitsForTheQueuedClip) {
  auto runner = animation->sceneObject()->AddComponent<Runner>();
  animation->Play("mothership_arrive");
  world.Frame();
  const int start = eng::Time::frameCount();
  runner->StartRoutine(runner->Run(AnimationExtension::WhilePlaying(animation, "mothership_leave")));
  world.Frames(60);  // arrive ends after about 49 more frames, leave 25 frames later
  EXPECT_EQ(runner->endedAtFrame, -1);
  EXPECT_TRUE(animation->IsPlaying("mothership_leave"));
  world.Frames(30);
  EXPECT_GT(runner->endedAtFrame, start + 70);
  EXPECT_FALSE(animation->isPlaying());

  // Wait on a stopped animation ends at its first check after the first yield.
  runner->endedAtFrame = -1;
  runner->StartRoutine(runner->Run(AnimationExtension::Wait(animation)));
  const int waitStart = eng::Time::frameCount();
  world.Frames(3);
  EXPECT_EQ(runner->endedAtFrame, waitStart + 1);
}

TEST_F(AnimationFixture, CachedAnimationFindsTheComponent) {
  auto probe = animation->sceneObject()->AddComponent<Probe>();
  EXPECT_EQ(probe->cachedAnimation(), animation);
}

}  // namespace
}  // namespace vexa::test
