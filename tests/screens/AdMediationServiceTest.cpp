/*
 * Runs the ad service against a scripted ads agent in the SDK's place, whose answers the test
 * chooses in outcome and timing. A show stores a success and failure pair in the service and goes
 * to the agent; the agent's event then comes back and makes the service call one of the pair, or
 * neither. Tests compare two records: ads().calls() holds what reached the SDK, and the fixture's
 * calls holds which callbacks ran. The service is one shared instance loaded as a data asset, so
 * it is reset around each test. Answers have to be scripted before the call they are meant for.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/IfAlive.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/DataAssetRegistry.h"
#include "engine/services/AdsAgent.h"
#include "engine/testing/TestWorld.h"
#include "screens/AdMediationService.h"
#include "screens/ScreensTypes.h"

namespace {

using game::AdMediationService;

class AdMediationServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AdMediationService::ResetForTests();
    game::RegisterScreensTypes();
    // The callback fills in the asset when it is loaded, so this has to be registered before the
    // first Instance() call of a test.
    world->dataAssets().Register<AdMediationService>(
        "AdMediationService", [](AdMediationService& s) { s.AndroidGameId = "app-key-1"; });
  }
  void TearDown() override { AdMediationService::ResetForTests(); }
  eng::AdsAgent& ads() { return eng::AdsAgent::Of(world.world()); }
  // The service started, its SDK initialised inside the start, one interstitial loaded.
  AdMediationService& Initialised() {
    // Both answers are scripted first because they are used up inside StartInitialization: the
    // initialised event arrives there and requests the first interstitial, which with a delay of 0
    // is ready on return.
    ads().ScriptInitialization(eng::AdsAgent::Answer::AtOnce);
    ads().ScriptInterstitialLoad(0);
    AdMediationService& service = *AdMediationService::Instance();
    service.StartInitialization();
    return service;
  }
  // Callbacks that record what they were called for.
  std::function<void()> Note(std::string what) {
    // The text is captured by value, as the callback runs after this function's parameter is gone.
    return [this, what] { calls.push_back(what); };
  }

  eng::testing::TestWorld world;
  std::vector<std::string> calls;
};

using Outcome = eng::AdsAgent::ShowOutcome;
using Strings = std::vector<std::string>;

TEST_F(AdMediationServiceTest, PlacementsResolveToTheirSdkNameOrTheDefaultFromAMapBuiltOnce) {
  AdMediationService& service = *AdMediationService::Instance();
  // The third entry repeats the key "Doubling". The first one wins, so the key keeps resolving to
  // "rv_doubling", and the repeat is logged as an error.
  service.Placements = {{"Doubling", "rv_doubling", "", game::AdTypeEnum::RewardedVideo},
                        {"Gate", "is_gate", "", game::AdTypeEnum::Interstitial},
                        {"Doubling", "rv_second", "", game::AdTypeEnum::RewardedVideo}};
  struct Case {
    const char* key;
    const char* resolved;
  };
  // The last case passes an SDK name where a key belongs. Only keys are looked up, so it gets the
  // default just as the empty and the unknown key do.
  for (const Case& c : {Case{"", "Fallback"}, Case{"Unknown", "Fallback"}, Case{"Doubling", "rv_doubling"},
                        Case{"Gate", "is_gate"}, Case{"rv_doubling", "Fallback"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(service.ResolvePlacement(c.key, "Fallback"), c.resolved);
  }
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error, "Duplicate placement key: Doubling"));
  // Later changes to the list are not seen.
  service.Placements.push_back({"Late", "rv_late", "", game::AdTypeEnum::RewardedVideo});
  service.Placements.front().AndroidKey = "changed";
  // The first lookup built the map, so neither the added entry nor the changed first one has an
  // effect. Placements must be complete before anything is resolved.
  EXPECT_EQ(service.ResolvePlacement("Late", "Fallback"), "Fallback");
  EXPECT_EQ(service.ResolvePlacement("Doubling", "Fallback"), "rv_doubling");
  // Seven lookups leave a single error: the duplicate is reported while the map is built, not on
  // each lookup.
  EXPECT_EQ(world.log().Count(eng::LogType::Error), 1u);
}

TEST_F(AdMediationServiceTest, AvailabilityIsFalseBeforeInitialisationAndForCappedOrMissingAds) {
  struct Case {
    const char* name;
    std::function<void(eng::AdsAgent&)> arrange;
    bool rewarded, interstitial;
  };
  const std::vector<Case> cases{
      {"ready", [](eng::AdsAgent&) {}, true, true},
      {"default placements capped",
       [](eng::AdsAgent& a) {
         // A cap of 0 makes a placement unavailable, even though the ad itself is ready.
         a.SetPlacementCap("DefaultRewardedVideo", 0);
         a.SetPlacementCap("DefaultInterstitial", 0);
       },
       false, false},
      {"another placement capped", [](eng::AdsAgent& a) { a.SetPlacementCap("rv_doubling", 0); }, true, true},
      {"nothing to show",
       [](eng::AdsAgent& a) {
         a.SetRewardedVideoAvailable(false);
         a.SetInterstitialReady(false);
       },
       false, false},
  };
  AdMediationService& before = *AdMediationService::Instance();
  // This is the same instance that Initialised() returns later. The list is set before the first
  // availability question, since resolving a key fixes the map.
  before.Placements = {{"Doubling", "rv_doubling", "", game::AdTypeEnum::RewardedVideo}};
  EXPECT_FALSE(before.HasRewardedVideo());
  EXPECT_FALSE(before.HasInterstitial());
  EXPECT_TRUE(ads().calls().empty()) << "nothing reaches the SDK before initialisation";
  AdMediationService& service = Initialised();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same state: -1 lifts the cap and both ads are made available
    // again. Without this, the caps of the second case would still hold in the third.
    for (const char* placement : {"DefaultRewardedVideo", "DefaultInterstitial", "rv_doubling"})
      ads().SetPlacementCap(placement, -1);
    ads().SetRewardedVideoAvailable(true);
    ads().SetInterstitialReady(true);
    c.arrange(ads());
    EXPECT_EQ(service.HasRewardedVideo(), c.rewarded);
    EXPECT_EQ(service.HasInterstitial(), c.interstitial);
    EXPECT_EQ(service.HasRewardedVideo("Unknown"), c.rewarded) << "an unknown key is the default placement";
  }
  // A known key's own cap counts, the default's does not.
  ads().SetPlacementCap("DefaultRewardedVideo", -1);
  // The last case left nothing to show, so the video is made available again. From here only the
  // cap can turn the answer to false.
  ads().SetRewardedVideoAvailable(true);
  ads().SetPlacementCap("rv_doubling", 0);
  // "Doubling" resolves to "rv_doubling", which is capped, while the call without a key asks about
  // the uncapped default.
  EXPECT_FALSE(service.HasRewardedVideo("Doubling"));
  EXPECT_TRUE(service.HasRewardedVideo());
}

TEST_F(AdMediationServiceTest,
       ARewardedVideoCallsSuccessOnTheRewardFailureOnAFailedShowAndNeitherWhenClosed) {
  AdMediationService::Instance()->ShowRewardedVideo(Note("success"), Note("fail"));
  EXPECT_EQ(calls, Strings{"fail"}) << "before initialisation the failure comes at once";
  EXPECT_TRUE(ads().calls().empty());
  struct Case {
    Outcome outcome;
    Strings calls;
  };
  AdMediationService& service = Initialised();
  for (const Case& c : {Case{Outcome::Watched, {"success"}}, Case{Outcome::ShowFailed, {"fail"}},
                        Case{Outcome::ClosedWithoutReward, {}}}) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    calls.clear();
    ads().ScriptRewardedVideo(c.outcome);
    service.ShowRewardedVideo(Note("success"), Note("fail"));
    EXPECT_EQ(ads().calls().back(), "ShowRewardedVideo:DefaultRewardedVideo");
    // The show request reaches the SDK inside the call, but the callbacks wait for the agent's
    // event, which comes with a later frame.
    EXPECT_TRUE(calls.empty());
    // More frames than the answer needs, so that a second or late callback would show up in the
    // exact comparison. For a video closed without reward the expected list is empty.
    world.Frames(3);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(AdMediationServiceTest, AClosedInterstitialRequestsTheNextOneBeforeItsSuccess) {
  AdMediationService& before = *AdMediationService::Instance();
  before.ShowInterstitial(Note("success"), Note("fail"));
  // Unlike a rewarded video, which reports failure at once, an interstitial asked for too early is
  // dropped silently. A caller must not wait for either callback here.
  world.Frames(2);
  EXPECT_TRUE(calls.empty()) << "before initialisation neither callback runs";
  EXPECT_TRUE(ads().calls().empty());

  AdMediationService& service = Initialised();
  // Set after initialisation, so the first interstitial is already loaded and only the next one
  // takes two frames.
  ads().ScriptInterstitialLoad(2);
  ASSERT_TRUE(service.HasInterstitial());
  // The callback notes the latest SDK call at the moment it runs. That proves the order: the next
  // load was requested before success was reported.
  service.ShowInterstitial([&] { calls.push_back("success after " + ads().calls().back()); }, Note("fail"));
  EXPECT_EQ(ads().calls().back(), "ShowInterstitial:DefaultInterstitial");
  // Showing uses up the loaded interstitial, so none is available until the next load ends.
  EXPECT_FALSE(service.HasInterstitial());
  world.Frame();
  EXPECT_EQ(calls, Strings{"success after LoadInterstitial"});
  EXPECT_FALSE(service.HasInterstitial());
  // The load was requested in the frame of the close, and its delay of two frames ends here.
  world.Frames(2);
  EXPECT_TRUE(service.HasInterstitial()) << "the next one has loaded";

  ads().ScriptInterstitial(Outcome::ShowFailed, {9, "no fill"});
  service.ShowInterstitial(Note("success"), Note("fail"));
  world.Frame();
  EXPECT_EQ(calls.back(), "fail");
  // A failed show logs the error first and the ad data second, both as JSON.
  EXPECT_TRUE(world.log().Contains(
      "[AdMediationService]  (InterstitialOnAdShowFailedEvent): {\"code\":9,\"description\":\"no fill\"},  "
      "{\"adUnit\":\"interstitial\",\"adNetwork\":\"test\"}"));
}

TEST_F(AdMediationServiceTest, APairIsCalledOnceAndANewShowReplacesAPendingOne) {
  AdMediationService& service = Initialised();
  ads().ScriptRewardedVideo(Outcome::ClosedWithoutReward);
  service.ShowRewardedVideo(Note("first success"), Note("first fail"));
  // The video is closed without reward, so neither callback runs and the first pair stays pending.
  // The next show overwrites it, and the first pair is never called.
  world.Frame();
  EXPECT_TRUE(calls.empty());
  service.ShowRewardedVideo(Note("second success"), Note("second fail"));
  world.Frame();
  EXPECT_EQ(calls, Strings{"second success"});

  // Late, repeated and unasked-for events call nothing.
  const eng::AdInfo info{"rewarded_video", "test"};
  // The second pair was given up when its success ran, so events raised by hand find nothing to
  // call, whether they report a reward, a close or a failure.
  ads().onRewardedVideoAdRewarded.Raise(eng::AdPlacement{"DefaultRewardedVideo", "Reward", 1}, info);
  ads().onRewardedVideoAdShowFailed.Raise(eng::AdError{1, "late"}, info);
  ads().onInterstitialAdClosed.Raise(info);
  ads().onInterstitialAdShowFailed.Raise(eng::AdError{1, "late"}, info);
  EXPECT_EQ(calls, Strings{"second success"});
}

TEST_F(AdMediationServiceTest, EveryDeliveryOrderCallsEachPairOnceAlsoWhenACallbackStartsTheNextShow) {
  AdMediationService& service = Initialised();
  // The answer comes in the next frame, inside the show call itself, or when the test releases it.
  // The second order needs the pair stored before the SDK is called.
  for (eng::AdsAgent::Delivery delivery :
       {eng::AdsAgent::Delivery::NextFrame, eng::AdsAgent::Delivery::InsideCall,
        eng::AdsAgent::Delivery::Hold}) {
    SCOPED_TRACE(static_cast<int>(delivery));
    calls.clear();
    ads().ScriptDelivery(delivery);
    // The success callback starts another show, which stores a new pair. The service therefore has
    // to let go of the old pair before calling it; clearing afterwards would wipe out the new one
    // and "second" would be lost.
    service.ShowRewardedVideo(
        [&] {
          calls.emplace_back("first");
          service.ShowRewardedVideo(Note("second"), Note("second fail"));
        },
        Note("first fail"));
    for (int i = 0; i < 4; ++i) {
      world.Frame();
      // Held shows end only through FinishShow. The loop repeats because finishing the first show
      // opens the second from inside its callback; it ends once no show is left to finish.
      while (ads().FinishShow()) {
      }
    }
    EXPECT_EQ(calls, (Strings{"first", "second"}));
  }
}

// A screen that asks for a video and is gone when the answer comes.
class AskingScreen final : public eng::Behaviour {
 public:
  int answers = 0;
  void Ask() {
    // Both callbacks capture a raw this, so each is wrapped with its owner and does nothing once
    // the screen is destroyed. The service keeps the pair across scenes and cannot know that by
    // itself.
    AdMediationService::Instance()->ShowRewardedVideo(eng::IfAlive(this, [this] { ++answers; }),
                                                      eng::IfAlive(this, [this] { ++answers; }));
  }
};

TEST_F(AdMediationServiceTest, ASceneChangeWhileAnAdIsOpenReachesNoDestroyedCaller) {
  Initialised();
  // Keeps the ad open, so that its answer comes only after the scene has changed.
  ads().ScriptDelivery(eng::AdsAgent::Delivery::Hold);
  world.RegisterScene("Next", [](eng::SceneBuilder&) {});
  eng::Ref<AskingScreen> screen = world.Spawn("Screen").Add<AskingScreen>();
  screen->Ask();
  world->LoadScene("Next");
  world.Frames(2);
  // The test proves something only if the screen is really gone before the ad is finished.
  ASSERT_FALSE(screen);
  EXPECT_TRUE(ads().FinishShow());
  world.Frame();
  // The counter went away with the screen, so the log is checked instead: a callback that reached
  // the dead screen should show as an exception.
  EXPECT_EQ(world.log().Count(eng::LogType::Exception), 0u);
}

TEST_F(AdMediationServiceTest, BannersReachTheSdkOnlyOnceInitialisedAndDropThePendingPair) {
  AdMediationService& before = *AdMediationService::Instance();
  before.LoadBanner();
  before.ShowBanner();
  before.HideBanner();
  EXPECT_TRUE(ads().calls().empty());

  AdMediationService& service = Initialised();
  // Closing without reward leaves the pair pending, which gives the banner calls below something
  // to clear.
  ads().ScriptRewardedVideo(Outcome::ClosedWithoutReward);
  service.ShowRewardedVideo(Note("success"), Note("fail"));
  world.Frame();
  service.LoadBanner();
  world.Frame();
  service.ShowBanner();
  EXPECT_TRUE(ads().bannerShown());
  service.HideBanner();
  const std::vector<std::string>& sdk = ads().calls();
  // Only the last three calls are compared, as initialisation and the video show have already
  // added theirs.
  EXPECT_EQ(Strings(sdk.end() - 3, sdk.end()),
            (Strings{"LoadBanner:Standard:Bottom:DefaultBanner", "DisplayBanner", "HideBanner"}));
  // This event would run "success" if the pair were still held. Rewarded, interstitial and banner
  // calls share that one pending state, so a banner call also ends the wait for a video's answer.
  ads().onRewardedVideoAdRewarded.Raise(eng::AdPlacement{}, eng::AdInfo{});
  EXPECT_TRUE(calls.empty()) << "banner calls clear the callbacks";
  ads().ClickBanner();
  // The script is set before the second load, so the first load logs ad data and this one logs an
  // error.
  ads().ScriptBannerLoadFails(true);
  service.LoadBanner();
  world.Frame();
  const std::string info = "{\"adUnit\":\"banner\",\"adNetwork\":\"test\"}";
  for (const std::string& line : {"[AdMediationService]  (AdBannerEventsOnonAdLoadedEvent): " + info,
                                  "[AdMediationService]  (AdBannerEventsOnonAdClickedEvent): " + info,
                                  "[AdMediationService]  (AdBannerEventsOnonAdScreenPresentedEvent): " + info,
                                  std::string("[AdMediationService]  (AdBannerEventsOnonAdLoadFailedEvent): "
                                              "{\"code\":6,\"description\":\"banner not loaded\"}")})
    EXPECT_TRUE(world.log().Contains(line)) << line;
}

TEST_F(AdMediationServiceTest, TheAssetLoadsByItsSimpleNameWithTheRegisteredTypeName) {
  const eng::Ref<AdMediationService>& service = AdMediationService::Instance();
  ASSERT_TRUE(service);
  EXPECT_EQ(service->AndroidGameId, "app-key-1");
  // The registered type name is separate from the C++ namespace: the class lives in game, its
  // registered name starts with "Vexa.Ad", and the asset is still found by its simple name.
  EXPECT_EQ(eng::meta::TypeOf<AdMediationService>().FullName(), "Vexa.Ad.AdMediationService");
  EXPECT_EQ(eng::meta::TypeOf<game::AdPlacementDefinition>().FullName(), "Vexa.Ad.AdPlacementDefinition");
  // The fixture does not set this field, so the value is the class's own default.
  EXPECT_EQ(service->DefaultInterstitialPlacementId, "DefaultInterstitial");
  // The missing message tells that the registered asset was loaded and no empty instance was
  // created in its place.
  EXPECT_FALSE(world.log().Contains("Creating Instance"));
}

TEST_F(AdMediationServiceTest, StartingSubscribesInitialisesAndTracksTheNetworkOnce) {
  // The answer is held back for 30 frames, so the checks see the service started but not yet
  // initialised.
  ads().ScriptInitialization(eng::AdsAgent::Answer::AfterFrames, 30);
  AdMediationService& service = *AdMediationService::Instance();
  service.StartInitialization();
  EXPECT_TRUE(world.log().Contains("[AdMediationService] Starting: app-key-1"));
  EXPECT_EQ(ads().calls(), (std::vector<std::string>{"Init:app-key-1", "ShouldTrackNetworkState:true"}));
  // One handler per event is the rule, because a doubled subscription would handle the same event
  // twice.
  for (size_t n : {ads().onSdkInitializationCompleted.Count(), ads().onRewardedVideoAdShowFailed.Count(),
                   ads().onRewardedVideoAdRewarded.Count(), ads().onInterstitialAdClosed.Count(),
                   ads().onInterstitialAdShowFailed.Count(), ads().onBannerAdLoaded.Count(),
                   ads().onBannerAdLeftApplication.Count(), ads().onBannerAdClicked.Count(),
                   ads().onBannerAdLoadFailed.Count(), ads().onBannerAdScreenDismissed.Count(),
                   ads().onBannerAdScreenPresented.Count()})
    EXPECT_EQ(n, 1u);

  // No frame has run, so initialisation is still open. The second start is refused because one has
  // begun, not because one has finished.
  service.StartInitialization();
  EXPECT_TRUE(world.log().Contains("[AdMediationService] Init already started: app-key-1"));
  EXPECT_EQ(ads().calls().size(), 2u) << "a second start reaches nothing in the SDK";
  EXPECT_EQ(ads().onSdkInitializationCompleted.Count(), 1u);
}

TEST_F(AdMediationServiceTest, InitialisedInTheFrameOfTheEventWhichRequestsTheFirstInterstitial) {
  ads().ScriptInitialization(eng::AdsAgent::Answer::AfterFrames, 30);
  AdMediationService& service = *AdMediationService::Instance();
  const int start = world->clocks().frameCount;
  service.StartInitialization();
  int initialisedIn = -1;
  // The value -1 stands for "not yet" and keeps the loop going; the bound of 40 ends it if the
  // event never comes.
  for (int i = 0; i < 40 && initialisedIn < 0; ++i) {
    world.Frame();
    if (service.IsMediationServiceInitialized) initialisedIn = world->clocks().frameCount - start;
  }
  // Exactly 30, not 31: the flag is set in the same frame as the event, without waiting for the
  // next one.
  EXPECT_EQ(initialisedIn, 30);
  EXPECT_EQ(ads().calls().back(), "LoadInterstitial");
}

TEST_F(AdMediationServiceTest, LogLinesCarryThePrefixTheMemberAndTheData) {
  AdMediationService::Log("plain");
  AdMediationService::LogMethodCall("text", "Member");
  AdMediationService::LogMethodCall(eng::AdInfo{"unit", "net"}, "OneObject");
  AdMediationService::LogMethodCall(eng::AdError{3, "no fill"}, eng::AdInfo{"unit", "net"}, "TwoObjects");
  // The form depends on the data: text follows the member after a space, objects follow a colon as
  // JSON, and two objects are parted by a comma and two spaces. Other tests here compare whole
  // lines, so a changed space breaks them too.
  EXPECT_EQ(world.log().Texts(eng::LogType::Message),
            (std::vector<std::string>{
                "[AdMediationService] plain", "[AdMediationService]  (Member) text",
                "[AdMediationService]  (OneObject): {\"adUnit\":\"unit\",\"adNetwork\":\"net\"}",
                "[AdMediationService]  (TwoObjects): {\"code\":3,\"description\":\"no fill\"},  "
                "{\"adUnit\":\"unit\",\"adNetwork\":\"net\"}"}));
}

}  // namespace
