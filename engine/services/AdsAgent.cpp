#include "engine/services/AdsAgent.h"

#include "engine/scene/World.h"

namespace eng {

namespace {
// After the clocks of phase 2, so an answer due in frame N sees that frame's count.
constexpr int kDeliveryOrder = 1000;
}  // namespace

AdsAgent::AdsAgent(World& world) : world_(world) {
  hook_ = world.AddHook(
      Phase::Clocks, [this] { Deliver(); }, kDeliveryOrder);
}

AdsAgent::~AdsAgent() { world_.RemoveHook(hook_); }

AdsAgent& AdsAgent::Of(World& world) { return world.Service<AdsAgent>(); }

AdsAgent& AdsAgent::Current() { return World::Require().Service<AdsAgent>(); }

void AdsAgent::ScriptInitialization(Answer answer, int frames) {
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
  if (interstitialDue_ < 0) interstitialDue_ = world_.clocks().frameCount + interstitialFrames_;
}

bool AdsAgent::IsInterstitialReady() {
  calls_.push_back("IsInterstitialReady");
  return interstitialReady_;
}

void AdsAgent::CompleteInitialization() {
  initialized_ = true;
  events_.emplace_back("SdkInitializationCompleted");
  onSdkInitializationCompleted.Raise();
}

void AdsAgent::Deliver() {
  const int64_t frame = world_.clocks().frameCount;
  if (initDue_ >= 0 && initDue_ <= frame) {
    initDue_ = -1;
    CompleteInitialization();
  }
  if (interstitialDue_ >= 0 && interstitialDue_ <= frame) {
    interstitialDue_ = -1;
    interstitialReady_ = true;
    events_.emplace_back("InterstitialReady");
  }
}

}  // namespace eng
