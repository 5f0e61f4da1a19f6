#include <gtest/gtest.h>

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
    world->dataAssets().Register<AdMediationService>(
        "AdMediationService", [](AdMediationService& s) { s.AndroidGameId = "app-key-1"; });
  }
  void TearDown() override { AdMediationService::ResetForTests(); }
  eng::AdsAgent& ads() { return eng::AdsAgent::Of(world.world()); }

  eng::testing::TestWorld world;
};

TEST_F(AdMediationServiceTest, TheAssetLoadsByItsSimpleNameWithTheRegisteredTypeName) {
  const eng::Ref<AdMediationService>& service = AdMediationService::Instance();
  ASSERT_TRUE(service);
  EXPECT_EQ(service->AndroidGameId, "app-key-1");
  EXPECT_EQ(eng::meta::TypeOf<AdMediationService>().FullName(), "Vexa.Ad.AdMediationService");
  EXPECT_EQ(eng::meta::TypeOf<game::AdPlacementDefinition>().FullName(), "Vexa.Ad.AdPlacementDefinition");
  EXPECT_EQ(service->DefaultInterstitialPlacementId, "DefaultInterstitial");
  EXPECT_FALSE(world.log().Contains("Creating Instance"));
}

TEST_F(AdMediationServiceTest, StartingSubscribesInitialisesAndTracksTheNetworkOnce) {
  ads().ScriptInitialization(eng::AdsAgent::Answer::AfterFrames, 30);
  AdMediationService& service = *AdMediationService::Instance();
  service.StartInitialization();
  EXPECT_TRUE(world.log().Contains("[AdMediationService] Starting: app-key-1"));
  EXPECT_EQ(ads().calls(), (std::vector<std::string>{"Init:app-key-1", "ShouldTrackNetworkState:true"}));
  for (size_t n : {ads().onSdkInitializationCompleted.Count(), ads().onRewardedVideoAdShowFailed.Count(),
                   ads().onRewardedVideoAdRewarded.Count(), ads().onInterstitialAdClosed.Count(),
                   ads().onInterstitialAdShowFailed.Count(), ads().onBannerAdLoaded.Count(),
                   ads().onBannerAdLeftApplication.Count(), ads().onBannerAdClicked.Count(),
                   ads().onBannerAdLoadFailed.Count(), ads().onBannerAdScreenDismissed.Count(),
                   ads().onBannerAdScreenPresented.Count()})
    EXPECT_EQ(n, 1u);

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
  for (int i = 0; i < 40 && initialisedIn < 0; ++i) {
    world.Frame();
    if (service.IsMediationServiceInitialized) initialisedIn = world->clocks().frameCount - start;
  }
  EXPECT_EQ(initialisedIn, 30);
  EXPECT_EQ(ads().calls().back(), "LoadInterstitial");
}

TEST_F(AdMediationServiceTest, LogLinesCarryThePrefixTheMemberAndTheData) {
  AdMediationService::Log("plain");
  AdMediationService::LogMethodCall("text", "Member");
  AdMediationService::LogMethodCall(eng::AdInfo{"unit", "net"}, "OneObject");
  AdMediationService::LogMethodCall(eng::AdError{3, "no fill"}, eng::AdInfo{"unit", "net"}, "TwoObjects");
  EXPECT_EQ(world.log().Texts(eng::LogType::Message),
            (std::vector<std::string>{
                "[AdMediationService] plain", "[AdMediationService]  (Member) text",
                "[AdMediationService]  (OneObject): {\"adUnit\":\"unit\",\"adNetwork\":\"net\"}",
                "[AdMediationService]  (TwoObjects): {\"code\":3,\"description\":\"no fill\"},  "
                "{\"adUnit\":\"unit\",\"adNetwork\":\"net\"}"}));
}

}  // namespace
