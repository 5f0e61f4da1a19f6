/*
 * Drives a clip animation through starting, stopping, looping, queueing and holding, using three
 * mothership clips that differ in length and wrap mode. A default frame lasts 0.02 s, so frame
 * counts are chosen to land just before or after a clip's end. Play takes effect at once, while
 * time and pose move on only when the world runs frames.
 */
#include <gtest/gtest.h>

#include "tests/engine/anim/MothershipClips.h"

namespace {

using AnimationFixture = anim_test::MothershipFixture;
using anim_test::RisingClip;

TEST_F(AnimationFixture, PlayingTheClipThatPlaysKeepsItsTime) {
  ASSERT_TRUE(animation->Play("mothership_idle"));
  world.Frames(10);
  const float t = Time("mothership_idle");
  EXPECT_GT(t, 0.f);
  // Playing the running clip again succeeds without rewinding it: the 0.2 s from ten frames stay.
  EXPECT_TRUE(animation->Play("mothership_idle"));
  EXPECT_FLOAT_EQ(Time("mothership_idle"), t);
  // Another clip stops it.
  animation->Play("mothership_arrive");
  EXPECT_FALSE(animation->IsPlaying("mothership_idle"));
  EXPECT_FLOAT_EQ(Time("mothership_idle"), 0.f);
  EXPECT_TRUE(animation->IsPlaying("mothership_arrive"));
}

TEST_F(AnimationFixture, AOnceClipEndsAtItsLastPose) {
  animation->Play("mothership_arrive");
  // 45 frames make 0.9 s of the 1 s clip, and ten more pass its end at 1.1 s.
  world.Frames(45);
  EXPECT_TRUE(animation->isPlaying());
  world.Frames(10);
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_FALSE(animation->IsPlaying("mothership_arrive"));
  // The object stays at the last key, y = 1; ending does not put it back to the start.
  EXPECT_FLOAT_EQ(animation->transform()->localPosition().y, 1.f);
  // A looping clip goes on.
  animation->Play("mothership_idle");
  // 3 s on a 2 s loop leave the time near 1 s, so a time below 2 shows that it wraps instead of
  // adding up.
  world.Frames(150);
  EXPECT_TRUE(animation->IsPlaying("mothership_idle"));
  EXPECT_LT(Time("mothership_idle"), 2.f);
}

TEST_F(AnimationFixture, TheDefaultClipPlaysAutomaticallyAndByPlay) {
  EXPECT_EQ(animation->clip, "mothership_arrive");  // the first clip added
  EXPECT_TRUE(animation->Play());
  EXPECT_TRUE(animation->IsPlaying("mothership_arrive"));

  auto other = world.Spawn("Other").Add<eng::Animation>();
  other->AddClip(RisingClip("fly_idle", 1.f, eng::WrapMode::Loop));
  // The clip was added after the component was already active, so the object is switched off and
  // on to trigger the automatic start. Unlike the fixture's animation, this one keeps the default
  // playAutomatically.
  other->sceneObject()->SetActive(false);
  other->sceneObject()->SetActive(true);
  EXPECT_TRUE(other->IsPlaying("fly_idle"));
}

TEST_F(AnimationFixture, PlayQueuedStartsWhenTheCurrentClipEnds) {
  animation->Play("mothership_arrive");
  ASSERT_TRUE(animation->PlayQueued("mothership_leave"));
  EXPECT_TRUE(animation->IsPlaying("mothership_leave"));  // queued counts as playing
  world.Frames(45);
  // At 0.9 s the queued clip already counts as playing, but its own time has not begun to run.
  EXPECT_FLOAT_EQ(Time("mothership_leave"), 0.f);
  world.Frames(10);
  EXPECT_FALSE(animation->IsPlaying("mothership_arrive"));
  EXPECT_TRUE((*animation)["mothership_leave"]->enabled);
  // 0.6 s more outlasts the 0.5 s clip, wherever in the last ten frames it started.
  world.Frames(30);
  EXPECT_FALSE(animation->isPlaying());
  // With nothing playing, a queued clip starts at once.
  animation->PlayQueued("mothership_idle");
  // No frame runs between queueing and this check, so the start cannot depend on an update.
  EXPECT_TRUE((*animation)["mothership_idle"]->enabled);
}

TEST_F(AnimationFixture, TimeScaleZeroHoldsClips) {
  animation->Play("mothership_arrive");
  world.Frames(5);
  const float t = Time("mothership_arrive");
  world->SetTimeScale(0.f);
  world.Frames(100);
  EXPECT_FLOAT_EQ(Time("mothership_arrive"), t);
}

TEST_F(AnimationFixture, UnknownClipsWarnAndChangeNothing) {
  animation->Play("mothership_idle");
  EXPECT_FALSE(animation->Play("nowhere"));
  EXPECT_FALSE(animation->PlayQueued("nowhere"));
  // An unknown name yields null here, so the fixture's Time() may be called only with clips that
  // were added.
  EXPECT_EQ((*animation)["nowhere"], nullptr);
  EXPECT_TRUE(animation->IsPlaying("mothership_idle"));
  EXPECT_TRUE(world.log().Contains(eng::LogType::Warning, "the clip \"nowhere\" could not be found"));
}

}  // namespace
