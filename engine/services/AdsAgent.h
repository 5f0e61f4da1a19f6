#pragma once
// eng::AdsAgent: the advertisement mediation SDK of one world, its single agent. Nothing leaves
// the process: the initialisation-completed event is raised inside Init, after a scripted
// number of frames (at phase 2) or never; interstitial loads become ready as scripted. Every
// call the game makes is recorded in calls(), every event raised in events().
//
//   auto& ads = eng::AdsAgent::Of(world);
//   ads.ScriptInitialization(eng::AdsAgent::Answer::AfterFrames, 30);
//   ads.ScriptInterstitialLoad(2);        // ready two frames after each load
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/meta/Describer.h"

namespace eng {

class World;

struct AdError {
  int32_t code = 0;
  std::string description;
  static void DescribeType(meta::Describer<AdError>& d) {
    d.Name("AdError").ENG_FIELD(code).ENG_FIELD(description);
  }
};

// What the SDK tells about the ad an event concerns.
struct AdInfo {
  std::string adUnit;
  std::string adNetwork;
  static void DescribeType(meta::Describer<AdInfo>& d) {
    d.Name("AdInfo").ENG_FIELD(adUnit).ENG_FIELD(adNetwork);
  }
};

struct AdPlacement {
  std::string placementName;
  std::string rewardName;
  int32_t rewardAmount = 0;
  static void DescribeType(meta::Describer<AdPlacement>& d) {
    d.Name("AdPlacement").ENG_FIELD(placementName).ENG_FIELD(rewardName).ENG_FIELD(rewardAmount);
  }
};

class AdsAgent {
 public:
  // When Init's completion event comes: inside the call, after the scripted frames, or never.
  enum class Answer { AtOnce, AfterFrames, Never };

  explicit AdsAgent(World& world);
  ~AdsAgent();
  AdsAgent(const AdsAgent&) = delete;
  AdsAgent& operator=(const AdsAgent&) = delete;

  [[nodiscard]] static AdsAgent& Of(World& world);
  // The agent of World::Require().
  [[nodiscard]] static AdsAgent& Current();

  // --- the SDK's calls ---
  // Starts the SDK with an app key; a second call is recorded and starts nothing more.
  void Init(const std::string& appKey);
  void ShouldTrackNetworkState(bool track);
  void LoadInterstitial();
  [[nodiscard]] bool IsInterstitialReady();

  // --- the SDK's events ---
  Event<void()> onSdkInitializationCompleted;
  Event<void(const AdError&, const AdInfo&)> onRewardedVideoAdShowFailed;
  Event<void(const AdPlacement&, const AdInfo&)> onRewardedVideoAdRewarded;
  Event<void(const AdInfo&)> onInterstitialAdClosed;
  Event<void(const AdError&, const AdInfo&)> onInterstitialAdShowFailed;
  Event<void(const AdInfo&)> onBannerAdLoaded;
  Event<void(const AdInfo&)> onBannerAdLeftApplication;
  Event<void(const AdInfo&)> onBannerAdClicked;
  Event<void(const AdError&)> onBannerAdLoadFailed;
  Event<void(const AdInfo&)> onBannerAdScreenDismissed;
  Event<void(const AdInfo&)> onBannerAdScreenPresented;

  // --- test scripting and queries ---
  // Default: AfterFrames with 1 (the next frame).
  void ScriptInitialization(Answer answer, int frames = 1);
  // Frames from a load until the interstitial is ready: 0 inside the load call, -1 never.
  // Default 1.
  void ScriptInterstitialLoad(int frames);
  // Readiness set directly (a loaded ad expiring, or one ready without a load).
  void SetInterstitialReady(bool ready) { interstitialReady_ = ready; }

  [[nodiscard]] bool initialized() const { return initialized_; }
  [[nodiscard]] bool trackingNetworkState() const { return trackNetwork_; }
  [[nodiscard]] const std::string& appKey() const { return appKey_; }
  // "Init:<key>", "ShouldTrackNetworkState:true", "LoadInterstitial", "IsInterstitialReady".
  [[nodiscard]] const std::vector<std::string>& calls() const { return calls_; }
  // "SdkInitializationCompleted", "InterstitialReady", ... in the order they happened.
  [[nodiscard]] const std::vector<std::string>& events() const { return events_; }

 private:
  void Deliver();
  void CompleteInitialization();

  World& world_;
  int hook_ = 0;
  Answer answer_ = Answer::AfterFrames;
  int initFrames_ = 1;
  int interstitialFrames_ = 1;
  bool started_ = false;
  bool initialized_ = false;
  bool trackNetwork_ = false;
  bool interstitialReady_ = false;
  int64_t initDue_ = -1;
  int64_t interstitialDue_ = -1;
  std::string appKey_;
  std::vector<std::string> calls_;
  std::vector<std::string> events_;
};

}  // namespace eng
