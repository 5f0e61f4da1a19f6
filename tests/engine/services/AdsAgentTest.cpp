/*
 * Scripts a simulated ads SDK and checks what a game would see from it: the events raised, the
 * frame they arrive in, and the calls and events the agent records. Each test takes the agent of
 * its own world, sets a script first, then makes the game's call and steps frames to let the
 * answer through. A shared fixture supplies an agent that is already initialised and writes the
 * show events into one list of strings, so order and error codes can be compared at once. Scripts
 * have to be set before the call they are meant to shape.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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
    // The handler reads the loop counter by reference, so it stores the frame in which it ran.
    // During Init the counter is still 0, which is how an answer inside the call gives 0; a
    // 30-frame answer arrives in the frame run with the counter at 30. The limit of 40 leaves room
    // beyond that and ends the loop for Never.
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
  // Both calls go into the log, but the first one wins: the key stays "a" and completion is raised
  // once.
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
    // A load scripted for 0 frames is ready before any frame runs, so it is read here, outside the
    // loop. For 1 and 3 the loop finds the frame; for -1 its five frames pass and the value stays
    // -1.
    int readyAfter = ads.IsInterstitialReady() ? 0 : -1;
    for (int f = 1; f <= 5 && readyAfter < 0; ++f) {
      world.Frame();
      if (ads.IsInterstitialReady()) readyAfter = f;
    }
    EXPECT_EQ(readyAfter, frames);
  }
}

}  // namespace

namespace {

using eng::AdsAgent;
using Strings = std::vector<std::string>;

// An initialised agent with every show event counted.
struct AdsFixture {
  // The body may use `ads` and `seen` because members are initialised before it runs, `world`
  // ahead of the agent taken from it. The handlers capture `this`, so a fixture must stay where it
  // was built and not be copied or moved.
  AdsFixture() {
    ads.ScriptInitialization(AdsAgent::Answer::AtOnce);
    ads.Init("key");
    ads.onRewardedVideoAdRewarded.Subscribe([this](const eng::AdPlacement& p, const eng::AdInfo&) {
      seen.push_back("rewarded:" + p.placementName);
    });
    ads.onRewardedVideoAdClosed.Subscribe([this](const eng::AdInfo&) { seen.emplace_back("rv closed"); });
    ads.onRewardedVideoAdShowFailed.Subscribe([this](const eng::AdError& e, const eng::AdInfo&) {
      seen.push_back("rv failed:" + std::to_string(e.code));
    });
    ads.onInterstitialAdClosed.Subscribe([this](const eng::AdInfo&) { seen.emplace_back("is closed"); });
    ads.onInterstitialAdShowFailed.Subscribe([this](const eng::AdError& e, const eng::AdInfo&) {
      seen.push_back("is failed:" + std::to_string(e.code));
    });
  }
  eng::testing::TestWorld world;
  AdsAgent& ads = AdsAgent::Of(world.world());
  Strings seen;
};

TEST(AdsAgent, ARewardedVideoEndsAsScriptedForEachShow) {
  struct Case {
    AdsAgent::ShowOutcome outcome;
    Strings seen;
  };
  for (const Case& c : {Case{AdsAgent::ShowOutcome::Watched, {"rewarded:P", "rv closed"}},
                        Case{AdsAgent::ShowOutcome::ClosedWithoutReward, {"rv closed"}},
                        Case{AdsAgent::ShowOutcome::ShowFailed, {"rv failed:42"}}}) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    AdsFixture f;
    // The error goes in with every outcome but shows up for ShowFailed alone, as "rv failed:42".
    f.ads.ScriptRewardedVideo(c.outcome, {42, "broken"});
    EXPECT_TRUE(f.ads.IsRewardedVideoAvailable());
    f.ads.ShowRewardedVideo("P");
    EXPECT_TRUE(f.seen.empty()) << "events wait for the next frame";
    f.world.Frame();
    EXPECT_EQ(f.seen, c.seen);
    EXPECT_FALSE(f.ads.adOpen());
    // The script is used up: the next show is watched.
    f.seen.clear();
    f.ads.ShowRewardedVideo("P");
    f.world.Frame();
    EXPECT_EQ(f.seen, (Strings{"rewarded:P", "rv closed"}));
  }
}

TEST(AdsAgent, ShowsFailByThemselvesWhenNothingCanBeShown) {
  struct Case {
    const char* name;
    // Sets up the reason for failure on a fresh fixture before the two shows.
    std::function<void(AdsFixture&)> arrange;
    Strings seen;
  };
  const std::vector<Case> cases{
      {"nothing loaded",
       [](AdsFixture& f) { f.ads.SetRewardedVideoAvailable(false); },
       {"rv failed:1", "is failed:1"}},
      {"capped",
       [](AdsFixture& f) {
         // Made ready so that the cap is the one thing in the way. Without a loaded interstitial
         // the reason could as well be "nothing loaded", which is code 1 instead of 2.
         f.ads.SetInterstitialReady(true);
         f.ads.SetPlacementCap("P", 0);
       },
       {"rv failed:2", "is failed:2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsFixture f;
    c.arrange(f);
    f.ads.ShowRewardedVideo("P");
    // A frame after each show delivers its failure before the next show starts, which fixes the
    // order in the list: video first, then interstitial.
    f.world.Frame();
    f.ads.ShowInterstitial("P");
    f.world.Frame();
    EXPECT_EQ(f.seen, c.seen);
  }

  // Built without the fixture, since the fixture's constructor already initialises the agent.
  eng::testing::TestWorld world;
  AdsAgent& ads = AdsAgent::Of(world.world());
  int failures = 0;
  ads.onRewardedVideoAdShowFailed.Subscribe([&](const eng::AdError& e, const eng::AdInfo&) {
    // The comparison adds 1 for the expected code and 0 for another, so a failure with the wrong
    // code leaves the count at 0.
    failures += e.code == AdsAgent::kErrorNotInitialized;
  });
  EXPECT_FALSE(ads.IsRewardedVideoAvailable()) << "nothing is available before initialisation";
  ads.ShowRewardedVideo("P");
  world.Frame();
  EXPECT_EQ(failures, 1);
}

TEST(AdsAgent, APlacementCapCountsThatPlacementsShows) {
  AdsFixture f;
  // With a cap of 2 the placement is open before the first and second show and capped after them.
  // The count belongs to the placement name, not the kind of ad: two videos cap "P" for
  // interstitials as well, while "Other" is untouched. A cap of -1 lifts the limit in spite of the
  // shows already counted.
  f.ads.SetPlacementCap("P", 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(f.ads.IsRewardedVideoPlacementCapped("P"));
    f.ads.ShowRewardedVideo("P");
    f.world.Frame();
  }
  EXPECT_TRUE(f.ads.IsRewardedVideoPlacementCapped("P"));
  EXPECT_TRUE(f.ads.IsInterstitialPlacementCapped("P"));
  EXPECT_FALSE(f.ads.IsRewardedVideoPlacementCapped("Other"));
  f.ads.SetPlacementCap("P", -1);
  EXPECT_FALSE(f.ads.IsRewardedVideoPlacementCapped("P"));
}

TEST(AdsAgent, AShownInterstitialIsNotReadyUntilTheNextLoadCompletes) {
  AdsFixture f;
  f.ads.ScriptInterstitialLoad(2);
  f.ads.LoadInterstitial();
  f.world.Frames(2);
  ASSERT_TRUE(f.ads.IsInterstitialReady());
  // Showing uses up the loaded ad within the call, before its closed event arrives. A second show
  // without a new load therefore fails with code 1.
  f.ads.ShowInterstitial("I");
  EXPECT_FALSE(f.ads.IsInterstitialReady());
  f.world.Frame();
  EXPECT_EQ(f.seen, (Strings{"is closed"}));
  f.ads.ShowInterstitial("I");
  f.world.Frame();
  EXPECT_EQ(f.seen.back(), "is failed:1") << "nothing loaded";
  f.ads.LoadInterstitial();
  f.world.Frames(2);
  EXPECT_TRUE(f.ads.IsInterstitialReady());
  f.ads.ScriptInterstitial(AdsAgent::ShowOutcome::ShowFailed, {7, "broken"});
  f.ads.ShowInterstitial("I");
  f.world.Frame();
  EXPECT_EQ(f.seen.back(), "is failed:7");
  EXPECT_FALSE(f.ads.IsInterstitialReady()) << "a failed show uses the loaded ad up too";
  // The readiness query is itself logged as a call, and the check just above made the latest one.
  EXPECT_EQ(f.ads.calls().back(), "IsInterstitialReady");
}

TEST(AdsAgent, EventsComeAtTheNextFrameInsideTheCallOrWhenTheTestFinishesTheShow) {
  struct Case {
    AdsAgent::Delivery delivery;
    // Number of events seen right after the show, after three frames, and after FinishShow. A
    // watched video raises two, rewarded and closed, so each entry is 0 or 2.
    size_t insideCall, afterFrames, afterFinish;
  };
  for (const Case& c :
       {Case{AdsAgent::Delivery::NextFrame, 0, 2, 2}, Case{AdsAgent::Delivery::InsideCall, 2, 2, 2},
        Case{AdsAgent::Delivery::Hold, 0, 0, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.delivery));
    AdsFixture f;
    f.ads.ScriptDelivery(c.delivery);
    f.ads.ShowRewardedVideo("P");
    EXPECT_EQ(f.seen.size(), c.insideCall);
    // The ad counts as open for as long as its events are outstanding, so InsideCall has it closed
    // again by the time the show returns.
    EXPECT_EQ(f.ads.adOpen(), c.insideCall == 0);
    f.world.Frames(3);
    EXPECT_EQ(f.seen.size(), c.afterFrames);
    // FinishShow returns true when it had a held show to end; under the other two deliveries
    // nothing is left for it, and the event count stays put.
    EXPECT_EQ(f.ads.FinishShow(), c.delivery == AdsAgent::Delivery::Hold);
    EXPECT_EQ(f.seen.size(), c.afterFinish);
    EXPECT_FALSE(f.ads.adOpen());
  }
}

TEST(AdsAgent, AShowWhileAnAdIsOpenFailsAndAShowFromAHandlerWaitsForTheNextFrame) {
  AdsFixture f;
  f.ads.ScriptDelivery(AdsAgent::Delivery::Hold);
  f.ads.ShowRewardedVideo("P");
  // Fails with code 3 because the first show is still held open. The failure arrives at the next
  // frame even though delivery is set to Hold, and just the first show counts as held.
  f.ads.ShowRewardedVideo("P");
  f.world.Frame();
  EXPECT_EQ(f.seen, (Strings{"rv failed:3"}));
  EXPECT_EQ(f.ads.heldShows(), 1);

  f.ads.ScriptDelivery(AdsAgent::Delivery::NextFrame);
  bool again = true;
  f.ads.onRewardedVideoAdClosed.Subscribe([&](const eng::AdInfo&) {
    // The exchange lets the first close start a new show and no later one. Without it the close of
    // "Q" would show "Q" again, and so on with each close.
    if (std::exchange(again, false)) f.ads.ShowRewardedVideo("Q");
  });
  // Raises the held events inside this call, and the closed handler asks for "Q" meanwhile. Since
  // delivery is now NextFrame, the events for "Q" have to wait for the frame below.
  EXPECT_TRUE(f.ads.FinishShow());
  EXPECT_EQ(f.seen, (Strings{"rv failed:3", "rewarded:P", "rv closed"})) << "the new show is not raised yet";
  f.world.Frame();
  EXPECT_EQ(f.seen, (Strings{"rv failed:3", "rewarded:P", "rv closed", "rewarded:Q", "rv closed"}));
}

TEST(AdsAgent, BannersLoadDisplayHideAndReportTheirUserEvents) {
  eng::testing::TestWorld world;
  AdsAgent& ads = AdsAgent::Of(world.world());
  ads.ScriptInitialization(AdsAgent::Answer::AtOnce);
  ads.Init("key");
  // Stays in force until switched off, so the first load reports BannerLoadFailed and the display
  // after it shows nothing.
  ads.ScriptBannerLoadFails(true);
  ads.LoadBanner(AdsAgent::BannerSize::Standard, AdsAgent::BannerPosition::Bottom, "B");
  world.Frame();
  ads.DisplayBanner();
  EXPECT_FALSE(ads.bannerShown()) << "nothing loaded";
  ads.ScriptBannerLoadFails(false);
  ads.LoadBanner(AdsAgent::BannerSize::Standard, AdsAgent::BannerPosition::Bottom, "B");
  EXPECT_FALSE(ads.bannerLoaded());
  world.Frame();
  ads.DisplayBanner();
  EXPECT_TRUE(ads.bannerShown());
  // These three calls play the user and give four events, the screen being presented between the
  // click and the dismissal. They are missing from calls(), which lists what the game asked for.
  ads.ClickBanner();
  ads.DismissBannerScreen();
  ads.LeaveAppFromBanner();
  ads.HideBanner();
  EXPECT_FALSE(ads.bannerShown());
  EXPECT_EQ(ads.events(),
            (Strings{"SdkInitializationCompleted", "BannerLoadFailed", "BannerLoaded", "BannerClicked",
                     "BannerScreenPresented", "BannerScreenDismissed", "BannerLeftApplication"}));
  EXPECT_EQ(ads.calls(), (Strings{"Init:key", "LoadBanner:Standard:Bottom:B", "DisplayBanner",
                                  "LoadBanner:Standard:Bottom:B", "DisplayBanner", "HideBanner"}));
}

TEST(AdsAgent, AFailingHandlerIsLoggedAndTheOtherEventsStillCome) {
  AdsFixture f;
  // Subscribed after the fixture's own handlers. Its exception must end up in the log, and neither
  // break the frame nor hold back the interstitial's failure that is due in the same frame.
  f.ads.onRewardedVideoAdRewarded.Subscribe(
      [](const eng::AdPlacement&, const eng::AdInfo&) { throw std::runtime_error("handler broke"); });
  f.ads.ShowRewardedVideo("P");
  f.ads.ShowInterstitial("I");  // fails: the video is open
  f.world.Frame();
  EXPECT_TRUE(f.world.log().Contains("handler broke"));
  EXPECT_EQ(f.seen.back(), "is failed:3");
}

}  // namespace
