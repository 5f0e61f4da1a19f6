/*
 * Simulates an ad SDK for one world, turning calls into scripted outcomes that reach the game as
 * events. A show or banner load is decided during the call from state flags and scripts, and its
 * events are packed into a batch. Dispatch runs that batch immediately, keeps it for FinishShow or
 * queues it for a later frame. Deliver, hooked into the world's clock phase, completes due
 * initialisation first, then a due interstitial load, then the queued batches. Scripts must be set
 * before the call they affect, because they are read when that call is made.
 */
#include "engine/services/AdsAgent.h"

#include <utility>

#include "engine/scene/World.h"
#include "engine/scene/detail/WorldInternals.h"

namespace eng {

namespace {
// After the clocks of phase 2, so an answer due in frame N sees that frame's count.
constexpr int kDeliveryOrder = 1000;

// The text becomes part of the LoadBanner entry in calls(), so changing a spelling changes the
// recorded log. A value outside the enum yields "?".
const char* SizeName(AdsAgent::BannerSize size) {
  switch (size) {
    case AdsAgent::BannerSize::Standard:
      return "Standard";
    case AdsAgent::BannerSize::Large:
      return "Large";
    case AdsAgent::BannerSize::Rectangle:
      return "Rectangle";
  }
  return "?";
}

const char* PositionName(AdsAgent::BannerPosition position) {
  return position == AdsAgent::BannerPosition::Top ? "Top" : "Bottom";
}
}  // namespace

AdsAgent::AdsAgent(World& world) : world_(world) {
  hook_ = world.AddHook(
      Phase::Clocks, [this] { Deliver(); }, kDeliveryOrder);
}

// The hook's callback captures this, so it must be removed before the agent is gone. The world has
// to outlive the agent for this call to work.
AdsAgent::~AdsAgent() { world_.RemoveHook(hook_); }

AdsAgent& AdsAgent::Of(World& world) { return world.Service<AdsAgent>(); }

AdsAgent& AdsAgent::Current() { return World::Require().Service<AdsAgent>(); }

void AdsAgent::ScriptInitialization(Answer answer, int frames) {
  // Init reads both values once, so a change made after the first Init has no effect on it.
  answer_ = answer;
  initFrames_ = frames < 1 ? 1 : frames;
}

void AdsAgent::ScriptInterstitialLoad(int frames) { interstitialFrames_ = frames < -1 ? -1 : frames; }

void AdsAgent::Init(const std::string& appKey) {
  calls_.push_back("Init:" + appKey);
  if (started_) return;
  started_ = true;
  appKey_ = appKey;
  if (answer_ == Answer::AtOnce) {
    CompleteInitialization();
  } else if (answer_ == Answer::AfterFrames) {
    // Called in frame 10 with 30 scripted frames, this gives 40; Deliver completes the start once
    // the frame count is at least 40.
    initDue_ = world_.clocks().frameCount + initFrames_;
  }
}

void AdsAgent::ShouldTrackNetworkState(bool track) {
  calls_.push_back(std::string("ShouldTrackNetworkState:") + (track ? "true" : "false"));
  trackNetwork_ = track;
}

void AdsAgent::LoadInterstitial() {
  calls_.push_back("LoadInterstitial");
  if (interstitialReady_ || interstitialFrames_ < 0) return;
  if (interstitialFrames_ == 0) {
    interstitialReady_ = true;
    events_.emplace_back("InterstitialReady");
    return;
  }
  // A pending load keeps its due frame. With 2 frames scripted, loads in frames 10 and 11 lead to
  // one readiness, at frame 12.
  if (interstitialDue_ < 0) interstitialDue_ = world_.clocks().frameCount + interstitialFrames_;
}

bool AdsAgent::IsInterstitialReady() {
  calls_.push_back("IsInterstitialReady");
  return interstitialReady_;
}

bool AdsAgent::IsInterstitialPlacementCapped(const std::string& placement) {
  calls_.push_back("IsInterstitialPlacementCapped:" + placement);
  return Capped(placement);
}

bool AdsAgent::IsRewardedVideoAvailable() {
  calls_.push_back("IsRewardedVideoAvailable");
  return initialized_ && rewardedAvailable_;
}

bool AdsAgent::IsRewardedVideoPlacementCapped(const std::string& placement) {
  calls_.push_back("IsRewardedVideoPlacementCapped:" + placement);
  return Capped(placement);
}

void AdsAgent::SetPlacementCap(const std::string& placement, int shows) {
  // Lifting a cap leaves the count in shows_, so a cap set later also counts the shows made before
  // it.
  if (shows < 0)
    caps_.erase(placement);
  else
    caps_[placement] = shows;
}

void AdsAgent::ScriptRewardedVideo(ShowOutcome outcome, AdError error) {
  rewardedScript_.push_back({outcome, std::move(error)});
}

void AdsAgent::ScriptInterstitial(ShowOutcome outcome, AdError error) {
  interstitialScript_.push_back({outcome, std::move(error)});
}

bool AdsAgent::Capped(const std::string& placement) const {
  const auto cap = caps_.find(placement);
  if (cap == caps_.end()) return false;
  const auto shown = shows_.find(placement);
  // With a cap of 2, counts 0 and 1 pass and 2 is capped. A placement without a count reads as 0,
  // so a cap of 0 applies at once. Rewarded videos and interstitials share the count of a
  // placement name.
  return (shown == shows_.end() ? 0 : shown->second) >= cap->second;
}

void AdsAgent::CountShow(const std::string& placement) { ++shows_[placement]; }

AdsAgent::Scripted AdsAgent::Next(std::deque<Scripted>& queue) {
  if (queue.empty()) return {};
  Scripted next = std::move(queue.front());
  queue.pop_front();
  return next;
}

// The batch may run after the caller's error object is gone, so the lambda copies both error and
// info.
void AdsAgent::ShowFailed(bool rewarded, const AdError& error) {
  const AdInfo info = InfoFor(rewarded ? "rewarded_video" : "interstitial");
  Dispatch(
      [this, rewarded, error, info] {
        events_.push_back(std::string(rewarded ? "RewardedVideoShowFailed:" : "InterstitialShowFailed:") +
                          std::to_string(error.code));
        if (rewarded)
          onRewardedVideoAdShowFailed.Raise(error, info);
        else
          onInterstitialAdShowFailed.Raise(error, info);
      },
      false);
}

// Returns true when the show was refused. The order decides which error is reported when several
// apply: a capped placement before initialisation reports kErrorNotInitialized.
bool AdsAgent::RefusedShow(bool rewarded, bool available, const std::string& placement) {
  if (!initialized_)
    ShowFailed(rewarded, {kErrorNotInitialized, "not initialised"});
  else if (open_)
    ShowFailed(rewarded, {kErrorAlreadyShowing, "an ad is already showing"});
  else if (!available)
    ShowFailed(rewarded, {kErrorNoAd, "no ad available"});
  else if (Capped(placement))
    ShowFailed(rewarded, {kErrorCapped, "placement capped"});
  else
    return false;
  return true;
}

void AdsAgent::ShowRewardedVideo(const std::string& placement) {
  calls_.push_back("ShowRewardedVideo:" + placement);
  // A refusal returns before Next, so the scripted outcome stays queued for the next show that
  // gets through.
  if (RefusedShow(true, rewardedAvailable_, placement)) return;
  const Scripted script = Next(rewardedScript_);
  // A scripted failure uses up its queue entry but neither counts towards the cap nor marks an ad
  // as open.
  if (script.outcome == ShowOutcome::ShowFailed) return ShowFailed(true, script.error);
  CountShow(placement);
  // Must precede Dispatch: with InsideCall the batch runs there and clears the flag, and setting
  // it afterwards would leave the ad open.
  open_ = true;
  const bool rewarded = script.outcome == ShowOutcome::Watched;
  const AdInfo info = InfoFor("rewarded_video");
  Dispatch(
      [this, rewarded, placement, info] {
        // Cleared before the events are raised, so a handler can start another show without
        // kErrorAlreadyShowing.
        open_ = false;
        if (rewarded) {
          events_.push_back("RewardedVideoRewarded:" + placement);
          onRewardedVideoAdRewarded.Raise(AdPlacement{placement, "Reward", 1}, info);
        }
        events_.emplace_back("RewardedVideoClosed");
        onRewardedVideoAdClosed.Raise(info);
      },
      true);
}

void AdsAgent::ShowInterstitial(const std::string& placement) {
  calls_.push_back("ShowInterstitial:" + placement);
  // Readiness is dropped after this check, so a refused show, on a capped placement for example,
  // keeps the loaded interstitial.
  if (RefusedShow(false, interstitialReady_, placement)) return;
  // A loaded interstitial serves one show, whatever becomes of it.
  interstitialReady_ = false;
  const Scripted script = Next(interstitialScript_);
  if (script.outcome == ShowOutcome::ShowFailed) return ShowFailed(false, script.error);
  CountShow(placement);
  open_ = true;
  const AdInfo info = InfoFor("interstitial");
  Dispatch(
      [this, info] {
        open_ = false;
        events_.emplace_back("InterstitialClosed");
        onInterstitialAdClosed.Raise(info);
      },
      true);
}

void AdsAgent::LoadBanner(BannerSize size, BannerPosition position, const std::string& placement) {
  calls_.push_back(std::string("LoadBanner:") + SizeName(size) + ":" + PositionName(position) + ":" +
                   placement);
  // Success or failure is fixed at the call; initialisation completing before the batch runs does
  // not rescue the load.
  const bool fails = bannerLoadFails_ || !initialized_;
  Dispatch(
      [this, fails] {
        if (fails) {
          events_.emplace_back("BannerLoadFailed");
          onBannerAdLoadFailed.Raise(
              AdError{initialized_ ? kErrorNoFill : kErrorNotInitialized, "banner not loaded"});
          return;
        }
        bannerLoaded_ = true;
        events_.emplace_back("BannerLoaded");
        onBannerAdLoaded.Raise(InfoFor("banner"));
      },
      false);
}

void AdsAgent::DisplayBanner() {
  calls_.push_back("DisplayBanner");
  // A request made before the load's batch has run is not remembered; the banner must be displayed
  // again once loaded.
  if (bannerLoaded_) bannerShown_ = true;
}

void AdsAgent::HideBanner() {
  calls_.push_back("HideBanner");
  // The banner stays loaded, so DisplayBanner can bring it back without another load.
  bannerShown_ = false;
}

void AdsAgent::ClickBanner() {
  events_.emplace_back("BannerClicked");
  onBannerAdClicked.Raise(InfoFor("banner"));
  events_.emplace_back("BannerScreenPresented");
  onBannerAdScreenPresented.Raise(InfoFor("banner"));
}

void AdsAgent::DismissBannerScreen() {
  events_.emplace_back("BannerScreenDismissed");
  onBannerAdScreenDismissed.Raise(InfoFor("banner"));
}

void AdsAgent::LeaveAppFromBanner() {
  events_.emplace_back("BannerLeftApplication");
  onBannerAdLeftApplication.Raise(InfoFor("banner"));
}

// Batches already held stay in held_ when the delivery mode changes, and still need FinishShow.
void AdsAgent::Dispatch(Batch batch, bool holdable) {
  if (delivery_ == Delivery::InsideCall) {
    batch();
  } else if (delivery_ == Delivery::Hold && holdable) {
    held_.push_back(std::move(batch));
  } else {
    nextFrame_.push_back(std::move(batch));
  }
}

bool AdsAgent::FinishShow() {
  if (held_.empty()) return false;
  Batch batch = std::move(held_.front());
  // Removed before it runs, so a handler that calls FinishShow again gets the next held show, not
  // this one.
  held_.pop_front();
  batch();
  return true;
}

void AdsAgent::CompleteInitialization() {
  // Set before the event, so a completion handler can already show ads.
  initialized_ = true;
  events_.emplace_back("SdkInitializationCompleted");
  onSdkInitializationCompleted.Raise();
}

void AdsAgent::Deliver() {
  const int64_t frame = world_.clocks().frameCount;
  if (initDue_ >= 0 && initDue_ <= frame) {
    // Reset first, so the completion is raised once and not again in later frames.
    initDue_ = -1;
    CompleteInitialization();
  }
  if (interstitialDue_ >= 0 && interstitialDue_ <= frame) {
    interstitialDue_ = -1;
    interstitialReady_ = true;
    events_.emplace_back("InterstitialReady");
  }
  // What a handler asks for while these run waits for the next frame.
  std::vector<Batch> due;
  // The swap also keeps handlers that queue new batches from growing the vector being looped over.
  due.swap(nextFrame_);
  for (Batch& batch : due) {
    // One handler's failure leaves the other batches their turn.
    try {
      batch();
    } catch (...) {
      detail::LogCurrentException(nullptr);
    }
  }
}

}  // namespace eng
