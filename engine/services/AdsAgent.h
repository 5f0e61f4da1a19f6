#pragma once
// eng::AdsAgent: the advertisement mediation SDK of one world, its single agent. Nothing leaves
// the process: the initialisation-completed event is raised inside Init, after a scripted
// number of frames (at phase 2) or never; interstitial loads become ready as scripted. Every
// call the game makes is recorded in calls(), every event raised in events().
//
//   auto& ads = eng::AdsAgent::Of(world);
//   ads.ScriptInitialization(eng::AdsAgent::Answer::AfterFrames, 30);
//   ads.ScriptInterstitialLoad(2);        // ready two frames after each load
//   ads.ScriptRewardedVideo(eng::AdsAgent::ShowOutcome::ClosedWithoutReward);   // next show
//   ads.ScriptDelivery(eng::AdsAgent::Delivery::Hold);   // shown ads stay open ...
//   ads.FinishShow();                                    // ... until the test ends them
//
// Shows: a rewarded video is watched (rewarded, then closed), closed without a reward, or fails
// to show; an interstitial is closed or fails to show. A show with nothing available, on a
// capped placement, or while another ad is open fails with an error (AdError codes below). An
// interstitial that was shown is not ready again until the next load completes. A placement's
// cap counts that placement's shows; it reads as capped once they reach it.
// Delivery of a show's events (and of banner loads): at phase 2 of the next frame (default), or
// inside the call. In Hold mode an ad that opens stays open until the test calls FinishShow;
// shows that fail and banner loads then go at the next frame.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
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
  // When a show's events (and a banner load's) are raised.
  enum class Delivery { NextFrame, InsideCall, Hold };
  // What becomes of one show. Closed is an interstitial's Watched.
  enum class ShowOutcome { Watched, ClosedWithoutReward, ShowFailed, Closed = Watched };
  enum class BannerSize { Standard, Large, Rectangle };
  enum class BannerPosition { Top, Bottom };
  // The errors the agent raises by itself.
  static constexpr int32_t kErrorNoAd = 1;
  static constexpr int32_t kErrorCapped = 2;
  static constexpr int32_t kErrorAlreadyShowing = 3;
  static constexpr int32_t kErrorShowFailed = 4;
  static constexpr int32_t kErrorNotInitialized = 5;
  static constexpr int32_t kErrorNoFill = 6;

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
  [[nodiscard]] bool IsInterstitialPlacementCapped(const std::string& placement);
  void ShowInterstitial(const std::string& placement);
  // Available once initialised, unless scripted otherwise; the agent loads rewarded videos itself.
  [[nodiscard]] bool IsRewardedVideoAvailable();
  [[nodiscard]] bool IsRewardedVideoPlacementCapped(const std::string& placement);
  void ShowRewardedVideo(const std::string& placement);
  void LoadBanner(BannerSize size, BannerPosition position, const std::string& placement);
  void DisplayBanner();
  void HideBanner();

  // --- the SDK's events ---
  Event<void()> onSdkInitializationCompleted;
  Event<void(const AdError&, const AdInfo&)> onRewardedVideoAdShowFailed;
  Event<void(const AdPlacement&, const AdInfo&)> onRewardedVideoAdRewarded;
  Event<void(const AdInfo&)> onInterstitialAdClosed;
  Event<void(const AdError&, const AdInfo&)> onInterstitialAdShowFailed;
  Event<void(const AdInfo&)> onRewardedVideoAdClosed;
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
  // Rewarded videos on offer (once initialised). Default true.
  void SetRewardedVideoAvailable(bool available) { rewardedAvailable_ = available; }
  // The placement reads as capped once it has had `shows` shows (0: at once); -1 lifts the cap.
  void SetPlacementCap(const std::string& placement, int shows);
  // Outcomes of the next shows, one per show, in order; an empty queue means Watched / Closed.
  void ScriptRewardedVideo(ShowOutcome outcome, AdError error = {kErrorShowFailed, "show failed"});
  void ScriptInterstitial(ShowOutcome outcome, AdError error = {kErrorShowFailed, "show failed"});
  // Whether the next banner loads fail (with no fill). Default false.
  void ScriptBannerLoadFails(bool fails) { bannerLoadFails_ = fails; }
  void ScriptDelivery(Delivery delivery) { delivery_ = delivery; }
  // Hold mode: ends the oldest held show, raising its events now. False when none is held.
  bool FinishShow();
  [[nodiscard]] int heldShows() const { return static_cast<int>(held_.size()); }
  // An ad is on screen: shown and its closing events not raised yet.
  [[nodiscard]] bool adOpen() const { return open_; }
  // The banner's user events, raised at once as the SDK would on a tap.
  void ClickBanner();          // clicked, then screen presented
  void DismissBannerScreen();  // screen dismissed
  void LeaveAppFromBanner();   // left application
  [[nodiscard]] bool bannerLoaded() const { return bannerLoaded_; }
  [[nodiscard]] bool bannerShown() const { return bannerShown_; }
  // What events carry.
  [[nodiscard]] AdInfo InfoFor(const std::string& adUnit) const { return AdInfo{adUnit, "test"}; }

  [[nodiscard]] bool initialized() const { return initialized_; }
  [[nodiscard]] bool trackingNetworkState() const { return trackNetwork_; }
  [[nodiscard]] const std::string& appKey() const { return appKey_; }
  // "Init:<key>", "ShouldTrackNetworkState:true", "LoadInterstitial", "IsInterstitialReady",
  // "ShowRewardedVideo:<placement>", "LoadBanner:Standard:Bottom:<placement>", ...
  [[nodiscard]] const std::vector<std::string>& calls() const { return calls_; }
  // "SdkInitializationCompleted", "InterstitialReady", "RewardedVideoRewarded:<placement>",
  // "RewardedVideoClosed", "InterstitialShowFailed:<code>", "BannerLoaded", ... in the order
  // they were raised.
  [[nodiscard]] const std::vector<std::string>& events() const { return events_; }

 private:
  struct Scripted {
    ShowOutcome outcome = ShowOutcome::Watched;
    AdError error;
  };
  // The events of one show or load, raised together.
  using Batch = std::function<void()>;

  void Deliver();
  void CompleteInitialization();
  // Raises now, at the next frame, or holds, as the delivery mode says.
  void Dispatch(Batch batch, bool holdable);
  [[nodiscard]] bool Capped(const std::string& placement) const;
  void CountShow(const std::string& placement);
  [[nodiscard]] static Scripted Next(std::deque<Scripted>& queue);
  void ShowFailed(bool rewarded, const AdError& error);
  // Fails the show (and says so) when nothing may be shown now.
  bool RefusedShow(bool rewarded, bool available, const std::string& placement);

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
  bool rewardedAvailable_ = true;
  bool bannerLoadFails_ = false;
  bool bannerLoaded_ = false;
  bool bannerShown_ = false;
  bool open_ = false;
  Delivery delivery_ = Delivery::NextFrame;
  std::deque<Scripted> rewardedScript_;
  std::deque<Scripted> interstitialScript_;
  // Batches for the next frame; those queued during a delivery wait for the frame after.
  std::vector<Batch> nextFrame_;
  std::deque<Batch> held_;
  std::map<std::string, int> caps_;
  std::map<std::string, int> shows_;
  std::string appKey_;
  std::vector<std::string> calls_;
  std::vector<std::string> events_;
};

}  // namespace eng
