#include <gtest/gtest.h>

#include "engine/services/AdsAgent.h"
#include "engine/testing/TestWorld.h"

namespace {

using eng::AdsAgent;

TEST(AdsAgent, InitialisationCompletesAsScripted) {
  struct Case {
    AdsAgent::Answer answer;
    int frames;
    int completedAfter;  // frames after Init; -1 never, 0 inside the call
  };
  for (const Case& c : {Case{AdsAgent::Answer::AtOnce, 1, 0}, Case{AdsAgent::Answer::AfterFrames, 1, 1},
                        Case{AdsAgent::Answer::AfterFrames, 30, 30}, Case{AdsAgent::Answer::Never, 1, -1}}) {
    SCOPED_TRACE(c.frames);
    eng::testing::TestWorld world;
    AdsAgent& ads = AdsAgent::Of(world.world());
    ads.ScriptInitialization(c.answer, c.frames);
    int raisedAfter = -1;
    int frames = 0;
    ads.onSdkInitializationCompleted.Subscribe([&] { raisedAfter = frames; });
    ads.Init("key");
    for (; frames < 40; ++frames) {
      if (frames > 0) world.Frame();
      if (raisedAfter >= 0) break;
    }
    EXPECT_EQ(raisedAfter, c.completedAfter);
    EXPECT_EQ(ads.initialized(), c.completedAfter >= 0);
  }
}

TEST(AdsAgent, ASecondInitIsRecordedButStartsNothing) {
  eng::testing::TestWorld world;
  AdsAgent& ads = AdsAgent::Of(world.world());
  ads.ScriptInitialization(AdsAgent::Answer::AtOnce);
  int raised = 0;
  ads.onSdkInitializationCompleted.Subscribe([&] { ++raised; });
  ads.Init("a");
  ads.Init("b");
  ads.ShouldTrackNetworkState(true);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(ads.appKey(), "a");
  EXPECT_TRUE(ads.trackingNetworkState());
  EXPECT_EQ(ads.calls(), (std::vector<std::string>{"Init:a", "Init:b", "ShouldTrackNetworkState:true"}));
  EXPECT_EQ(ads.events(), (std::vector<std::string>{"SdkInitializationCompleted"}));
}

TEST(AdsAgent, AnInterstitialIsReadyTheScriptedFramesAfterItsLoad) {
  for (int frames : {0, 1, 3, -1}) {
    SCOPED_TRACE(frames);
    eng::testing::TestWorld world;
    AdsAgent& ads = AdsAgent::Of(world.world());
    ads.ScriptInterstitialLoad(frames);
    EXPECT_FALSE(ads.IsInterstitialReady());
    ads.LoadInterstitial();
    int readyAfter = ads.IsInterstitialReady() ? 0 : -1;
    for (int f = 1; f <= 5 && readyAfter < 0; ++f) {
      world.Frame();
      if (ads.IsInterstitialReady()) readyAfter = f;
    }
    EXPECT_EQ(readyAfter, frames);
  }
}

}  // namespace
