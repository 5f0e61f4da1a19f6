#pragma once
// The game's one entry point to advertisements: a data asset (loaded by its simple name
// "AdMediationService") that starts the mediation SDK once at boot and answers its events. The
// app key and the placements are set on the asset.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/DataAssetBase.h"
#include "engine/core/Macros.h"
#include "engine/json/RecordJson.h"
#include "engine/meta/Describer.h"
#include "engine/services/AdsAgent.h"
#include "screens/AdPlacementDefinition.h"

namespace game {

class AdMediationService final : public vexa::DataAssetBase<AdMediationService> {
 public:
  // Nothing raises it.
  class MediationInitializationFailedException : public std::exception {};

  static constexpr const char* C_NAME = "AdMediationService";
  static constexpr int32_t C_ID = 0;
  [[nodiscard]] std::string Name() const { return C_NAME; }
  [[nodiscard]] int32_t ID() const { return C_ID; }

  // Not read by the game.
  bool RewardedAdsEnabled = true;
  bool InterstitialsEnabled = true;
  // Used when a caller names no placement, or one not in Placements.
  std::string DefaultRewardVideoPlacementId = "DefaultRewardedVideo";
  std::string DefaultInterstitialPlacementId = "DefaultInterstitial";
  std::string DefaultBannerPlacementId = "DefaultBanner";
  std::vector<AdPlacementDefinition> Placements;
  // The app key given to the SDK; empty when no ads network is configured.
  std::string AndroidGameId;
  // Not read.
  std::string iOSGameId;

  // The callbacks of the advertisement being shown, one pair for all kinds.
  std::function<void()> onSuccess;
  std::function<void()> onFail;
  // Set when the SDK reports its initialisation complete.
  bool IsMediationServiceInitialized = false;

  [[nodiscard]] const std::string& gameId() const { return AndroidGameId; }

  // Once: subscribes the SDK's events, initialises it with AndroidGameId and turns its
  // network-state tracking on. A second call only logs.
  void StartInitialization();

  // False before initialisation; else whether the SDK has a video and the placement is not capped.
  [[nodiscard]] bool HasRewardedVideo(const std::string& placementId = "");
  // Replaces any pending pair. Before initialisation onFail runs at once; otherwise the reward
  // calls onSuccess, a failure to show onFail, and a video closed without a reward neither.
  void ShowRewardedVideo(std::function<void()> onSuccess, std::function<void()> onFail,
                         const std::string& placementId = "");
  // False before initialisation; else whether an interstitial is ready and the placement is not
  // capped.
  [[nodiscard]] bool HasInterstitial(const std::string& placementId = "");
  // Replaces any pending pair; before initialisation nothing more (neither callback runs).
  void ShowInterstitial(std::function<void()> onSuccess, std::function<void()> onFail,
                        const std::string& placementId = "");

  // The SDK's events.
  void SdkInitializationCompletedEvent();
  void RewardedVideoOnAdShowFailedEvent(const eng::AdError& error, const eng::AdInfo& info);
  void RewardedVideoOnAdRewardedEvent(const eng::AdPlacement& placement, const eng::AdInfo& info);
  void InterstitialOnAdClosedEvent(const eng::AdInfo& info);
  void InterstitialOnAdShowFailedEvent(const eng::AdError& error, const eng::AdInfo& info);
  void AdBannerEventsOnonAdLoadedEvent(const eng::AdInfo& info);
  void AdBannerEventsOnonAdLoadFailedEvent(const eng::AdError& error);
  void AdBannerEventsOnonAdClickedEvent(const eng::AdInfo& info);
  void AdBannerEventsOnonAdScreenPresentedEvent(const eng::AdInfo& info);
  void AdBannerEventsOnonAdScreenDismissedEvent(const eng::AdInfo& info);
  void AdBannerEventsOnonAdLeftApplicationEvent(const eng::AdInfo& info);

  // The service's log lines, each after "[AdMediationService] ".
  static void Log(const std::string& message);
  static void LogMethodCall(const std::string& text, const char* memberName = ENG_CALLER_FUNCTION);
  template <class A>
  requires(!std::is_convertible_v<const A&, std::string>) static void LogMethodCall(
      const A& data, const char* memberName = ENG_CALLER_FUNCTION) {
    Log(std::string(" (") + memberName + "): " + eng::RecordJson::ToJson(data));
  }
  template <class A, class B>
  requires(!std::is_convertible_v<const A&, std::string>) static void LogMethodCall(
      const A& first, const B& second, const char* memberName = ENG_CALLER_FUNCTION) {
    Log(std::string(" (") + memberName + "): " + eng::RecordJson::ToJson(first) + ",  " +
        eng::RecordJson::ToJson(second));
  }

  static void DescribeType(eng::meta::Describer<AdMediationService>& d);

 private:
  bool isInitializationStarted = false;
};

}  // namespace game
