/*
 * Stands between the game and the ads agent: it starts the SDK, checks for and shows ads, and
 * turns the agent's events into a success or fail callback. StartInitialization comes first, and
 * requests do not reach the agent until its completion event sets IsMediationServiceInitialized.
 * All requests share one pair of callback slots, so a newer request drops the callbacks of an
 * earlier one without running them. Rewarded and interstitial placement names are translated
 * through a table built on first use.
 */
#include "screens/AdMediationService.h"

#include "core/VexaLogger.h"

namespace game {

void AdMediationService::DescribeType(eng::meta::Describer<AdMediationService>& d) {
  d.Name("Vexa.Ad.AdMediationService")
      .Property("Name", &AdMediationService::Name)
      .Property("ID", &AdMediationService::ID)
      .ENG_FIELD(RewardedAdsEnabled)
      .ENG_FIELD(InterstitialsEnabled)
      .ENG_FIELD(DefaultRewardVideoPlacementId)
      .ENG_FIELD(DefaultInterstitialPlacementId)
      .ENG_FIELD(DefaultBannerPlacementId)
      .ENG_FIELD(Placements)
      .ENG_FIELD(AndroidGameId)
      .ENG_FIELD(iOSGameId)
      .ENG_FIELD(IsMediationServiceInitialized)
      .ENG_FIELD(isInitializationStarted, eng::meta::Private);
}

void AdMediationService::StartInitialization() {
  // A second pass would subscribe every handler again, so repeat calls end here.
  if (isInitializationStarted) {
    Log("Init already started: " + AndroidGameId);
    return;
  }
  Log("Starting: " + AndroidGameId);
  // Set before Init, so a repeat call is turned away even while initialization is still pending.
  isInitializationStarted = true;
  eng::AdsAgent& agent = eng::AdsAgent::Current();
  // The asset lives for the whole run: nothing is unsubscribed.
  agent.onSdkInitializationCompleted.Subscribe({this, &AdMediationService::SdkInitializationCompletedEvent});
  agent.onRewardedVideoAdShowFailed.Subscribe({this, &AdMediationService::RewardedVideoOnAdShowFailedEvent});
  agent.onRewardedVideoAdRewarded.Subscribe({this, &AdMediationService::RewardedVideoOnAdRewardedEvent});
  agent.onInterstitialAdClosed.Subscribe({this, &AdMediationService::InterstitialOnAdClosedEvent});
  agent.onInterstitialAdShowFailed.Subscribe({this, &AdMediationService::InterstitialOnAdShowFailedEvent});
  agent.onBannerAdLoaded.Subscribe({this, &AdMediationService::AdBannerEventsOnonAdLoadedEvent});
  agent.onBannerAdLeftApplication.Subscribe(
      {this, &AdMediationService::AdBannerEventsOnonAdLeftApplicationEvent});
  agent.onBannerAdClicked.Subscribe({this, &AdMediationService::AdBannerEventsOnonAdClickedEvent});
  agent.onBannerAdLoadFailed.Subscribe({this, &AdMediationService::AdBannerEventsOnonAdLoadFailedEvent});
  agent.onBannerAdScreenDismissed.Subscribe(
      {this, &AdMediationService::AdBannerEventsOnonAdScreenDismissedEvent});
  agent.onBannerAdScreenPresented.Subscribe(
      {this, &AdMediationService::AdBannerEventsOnonAdScreenPresentedEvent});
  // The handlers are in place before Init, so a completion event raised during the call is not
  // missed.
  agent.Init(AndroidGameId);
  agent.ShouldTrackNetworkState(true);
}

std::string AdMediationService::ResolvePlacement(const std::string& placementId,
                                                 const std::string& defaultPlacementId) {
  // Built on the first call, even for an empty placementId, and not rebuilt here afterwards, so
  // later edits to Placements go unnoticed.
  if (!_placementCache) {
    _placementCache.emplace();
    for (const AdPlacementDefinition& placement : Placements) {
      // Keys are unique on a sound asset; on a broken one the first keeps its place.
      if (_placementCache->ContainsKey(placement.Key)) {
        VexaLogger::LogError("[AdMediationService] Duplicate placement key: " + placement.Key);
        continue;
      }
      _placementCache->Add(placement.Key, placement);
    }
  }
  // Empty and unknown names both end in the default. The default is returned as it stands and is
  // not looked up among the keys, so it must already be an id the agent accepts.
  if (placementId.empty()) return defaultPlacementId;
  const AdPlacementDefinition* found = _placementCache->Find(placementId);
  return found != nullptr ? found->PlatformKey() : defaultPlacementId;
}

bool AdMediationService::HasRewardedVideo(const std::string& placementId) {
  if (!IsMediationServiceInitialized) return false;
  eng::AdsAgent& agent = eng::AdsAgent::Current();
  // The placement is resolved just as in ShowRewardedVideo, so the cap is checked for the
  // placement that would be shown.
  return agent.IsRewardedVideoAvailable() &&
         !agent.IsRewardedVideoPlacementCapped(ResolvePlacement(placementId, DefaultRewardVideoPlacementId));
}

void AdMediationService::ShowRewardedVideo(std::function<void()> success, std::function<void()> fail,
                                           const std::string& placementId) {
  // Stored before the initialization check, because CallFail takes the callback from the slot and
  // must find this request's one.
  onSuccess = std::move(success);
  onFail = std::move(fail);
  if (!IsMediationServiceInitialized) {
    CallFail();
    return;
  }
  // The outcome arrives later by event: a granted reward runs success, a failure to show runs
  // fail.
  eng::AdsAgent::Current().ShowRewardedVideo(ResolvePlacement(placementId, DefaultRewardVideoPlacementId));
}

bool AdMediationService::HasInterstitial(const std::string& placementId) {
  if (!IsMediationServiceInitialized) return false;
  eng::AdsAgent& agent = eng::AdsAgent::Current();
  return agent.IsInterstitialReady() &&
         !agent.IsInterstitialPlacementCapped(ResolvePlacement(placementId, DefaultInterstitialPlacementId));
}

void AdMediationService::ShowInterstitial(std::function<void()> success, std::function<void()> fail,
                                          const std::string& placementId) {
  onSuccess = std::move(success);
  onFail = std::move(fail);
  // Before initialization neither callback runs here, unlike in ShowRewardedVideo; HasInterstitial
  // returns false in that state.
  if (!IsMediationServiceInitialized) return;
  eng::AdsAgent::Current().ShowInterstitial(ResolvePlacement(placementId, DefaultInterstitialPlacementId));
}

void AdMediationService::LoadBanner() {
  // Banner events are only logged, so a banner request has no callbacks of its own. Clearing the
  // slots also drops those of a video or interstitial still waiting for its outcome; ShowBanner
  // and HideBanner do the same.
  onSuccess = nullptr;
  onFail = nullptr;
  if (!IsMediationServiceInitialized) return;
  eng::AdsAgent::Current().LoadBanner(eng::AdsAgent::BannerSize::Standard,
                                      eng::AdsAgent::BannerPosition::Bottom, DefaultBannerPlacementId);
}

void AdMediationService::ShowBanner() {
  onSuccess = nullptr;
  onFail = nullptr;
  if (!IsMediationServiceInitialized) return;
  eng::AdsAgent::Current().DisplayBanner();
}

void AdMediationService::HideBanner() {
  onSuccess = nullptr;
  onFail = nullptr;
  if (!IsMediationServiceInitialized) return;
  eng::AdsAgent::Current().HideBanner();
}

void AdMediationService::CallSuccess() {
  std::function<void()> success = std::move(onSuccess);
  // Both slots are emptied before the callback runs. It may then start another ad and store a new
  // pair without losing it, and a repeated event finds nothing left to run. A moved-from
  // std::function has an unspecified state, hence the explicit null.
  onSuccess = nullptr;
  onFail = nullptr;
  if (success) success();
}

// The success callback is dropped unrun, so a request gets at most one of its two callbacks.
void AdMediationService::CallFail() {
  std::function<void()> fail = std::move(onFail);
  onSuccess = nullptr;
  onFail = nullptr;
  if (fail) fail();
}

// Opens the gate for requests and loads a first interstitial ahead of need.
void AdMediationService::SdkInitializationCompletedEvent() {
  IsMediationServiceInitialized = true;
  eng::AdsAgent::Current().LoadInterstitial();
}

void AdMediationService::RewardedVideoOnAdShowFailedEvent(const eng::AdError&, const eng::AdInfo&) {
  CallFail();
}

// Success is tied to the reward being granted, not to the video being closed.
void AdMediationService::RewardedVideoOnAdRewardedEvent(const eng::AdPlacement&, const eng::AdInfo&) {
  CallSuccess();
}

void AdMediationService::InterstitialOnAdClosedEvent(const eng::AdInfo&) {
  // The next interstitial is requested before the callback runs, so loading has been asked for by
  // the time game code continues. Closing the ad counts as success.
  eng::AdsAgent::Current().LoadInterstitial();
  CallSuccess();
}

void AdMediationService::InterstitialOnAdShowFailedEvent(const eng::AdError& error, const eng::AdInfo& info) {
  LogMethodCall(error, info);
  CallFail();
}

// The banner handlers from here on only log; none touches the callbacks or the initialized flag.
void AdMediationService::AdBannerEventsOnonAdLoadedEvent(const eng::AdInfo& info) { LogMethodCall(info); }
void AdMediationService::AdBannerEventsOnonAdLoadFailedEvent(const eng::AdError& error) {
  LogMethodCall(error);
}
void AdMediationService::AdBannerEventsOnonAdClickedEvent(const eng::AdInfo& info) { LogMethodCall(info); }
void AdMediationService::AdBannerEventsOnonAdScreenPresentedEvent(const eng::AdInfo& info) {
  LogMethodCall(info);
}
void AdMediationService::AdBannerEventsOnonAdScreenDismissedEvent(const eng::AdInfo& info) {
  LogMethodCall(info);
}
void AdMediationService::AdBannerEventsOnonAdLeftApplicationEvent(const eng::AdInfo& info) {
  LogMethodCall(info);
}

void AdMediationService::Log(const std::string& message) {
  VexaLogger::Log("[AdMediationService] " + message);
}

void AdMediationService::LogMethodCall(const std::string& text, const char* memberName) {
  // Log puts its own prefix in front: memberName Load and text ok give "[AdMediationService]
  // (Load) ok", with two spaces after the bracket.
  Log(std::string(" (") + memberName + ") " + text);
}

}  // namespace game
