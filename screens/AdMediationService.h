#pragma once
// The game's one entry point to advertisements: a data asset (loaded by its simple name
// "AdMediationService") that starts the mediation SDK once at boot and answers its events. The
// app key and the placements are set on the asset.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/DataAssetBase.h"
#include "engine/containers/Dictionary.h"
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

  // The callbacks of the advertisement being shown, one pair for all kinds. A pair is called
  // once: calling either clears both first, so a late or repeated event calls nothing, and a
  // show started from inside a callback keeps its own pair.
  std::function<void()> onSuccess;
  std::function<void()> onFail;
  // Set when the SDK reports its initialisation complete.
  bool IsMediationServiceInitialized = false;

  [[nodiscard]] const std::string& gameId() const { return AndroidGameId; }

  // Once: subscribes the SDK's events, initialises it with AndroidGameId and turns its
  // network-state tracking on. A second call only logs.
  void StartInitialization();

  // The SDK's placement name for a caller's key: the placement's AndroidKey when the key is
  // among Placements, else defaultPlacementId (also for an empty key). The key map is built
  // from Placements, in list order, on the first call; later changes to Placements are not seen.
  [[nodiscard]] std::string ResolvePlacement(const std::string& placementId,
                                             const std::string& defaultPlacementId);

  // False before initialisation; else whether the SDK has a video and the placement is not capped.
  [[nodiscard]] bool HasRewardedVideo(const std::string& placementId = "");
  // Replaces any pending pair. Before initialisation onFail runs at once; otherwise the reward
  // calls onSuccess, a failure to show onFail, and a video closed without a reward neither.
  // The callbacks run later, from the SDK's events: a closure that captures a component must be
  // wrapped with eng::IfAlive so that a scene change while the ad is open skips it.
  void ShowRewardedVideo(std::function<void()> onSuccess, std::function<void()> onFail,
                         const std::string& placementId = "");
  // False before initialisation; else whether an interstitial is ready and the placement is not
  // capped.
  [[nodiscard]] bool HasInterstitial(const std::string& placementId = "");
  // Replaces any pending pair; before initialisation nothing more (neither callback runs).
  // Closing calls onSuccess after the next interstitial was requested; a failure onFail.
  void ShowInterstitial(std::function<void()> onSuccess, std::function<void()> onFail,
                        const std::string& placementId = "");
  // Each clears the pending pair; before initialisation nothing more. A standard banner at the
  // bottom for DefaultBannerPlacementId.
  void LoadBanner();
  void ShowBanner();
  void HideBanner();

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
  // Clears both callbacks, then calls the one asked for (when it was set).
  void CallSuccess();
  void CallFail();

  std::optional<eng::Dictionary<std::string, AdPlacementDefinition>> _placementCache;
  bool isInitializationStarted = false;
};

}  // namespace game
