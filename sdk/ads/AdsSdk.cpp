/*
 * Keeps the advert state in statics and leaves the timing to the panel. Load and show requests set
 * flags in _pending, which AdsPanel::Update later turns into events, while the closing events are
 * raised directly by EndFullscreen, reached from the panel's timer or its close button. One
 * full-screen advert shows at a time; a request made meanwhile ends in a failure event.
 */
#include "sdk/ads/AdsSdk.h"

#include <cstdio>

#include "sdk/ads/AdsPanel.h"

namespace sdk {

void AdsSdk::Init(const AdsSdkConfig& config) {
  // A new start: nothing is showing or owed from an earlier run (an engine gone mid-advert).
  _showing = AdKind::None;
  _pending = {};
  _bannerLoaded = false;
  _config = config;
  _initialized = !config.sdkKey.empty();
  if (!_initialized && !_keyMissingSaid) {
    std::fprintf(stderr, "ads: no SDK key in the build settings; no adverts are served\n");
    _keyMissingSaid = true;
  }
  AdsPanel::Ensure();
}

// Availability means "loaded", as the real SDK's does: it says nothing of an advert showing.
bool AdsSdk::IsInterstitialReady() { return _initialized && _interstitialAvailable; }

bool AdsSdk::IsRewardedVideoAvailable() { return _initialized && _rewardedAvailable; }

void AdsSdk::LoadBanner(glm::vec4 background) {
  if (!_initialized) return;
  _bannerColor = background;
  // A reload counts as not loaded until the panel's Update marks it again.
  _bannerLoaded = false;
  _pending.bannerLoad = true;
  AdsPanel::Ensure();
}

void AdsSdk::ShowBanner() {
  // The wish is remembered even before a banner has loaded; the panel refreshes again when the
  // load lands.
  _bannerWanted = true;
  if (AdsPanel* panel = AdsPanel::Ensure()) panel->Refresh();
}

void AdsSdk::HideBanner() {
  _bannerWanted = false;
  if (AdsPanel* panel = AdsPanel::Ensure()) panel->Refresh();
}

bool AdsSdk::IsBannerShowing() { return _bannerWanted && _bannerLoaded; }

void AdsSdk::StartFullscreen(AdKind kind, const std::string& placementName) {
  const bool ready = kind == AdKind::Interstitial ? IsInterstitialReady() : IsRewardedVideoAvailable();
  if (!ready || _failNext || _showing != AdKind::None) {
    // A refused show is a failure event, not silence: the caller must learn of it.
    _failNext = false;
    _failedKind = kind;
    _placement = placementName;
    _pending.failed = true;
    AdsPanel::Ensure();
    return;
  }
  // Set before BeginFullscreen, which picks its title by the showing kind.
  _showing = kind;
  _placement = placementName;
  _pending.start = true;
  if (AdsPanel* panel = AdsPanel::Ensure()) panel->BeginFullscreen();
}

void AdsSdk::ShowInterstitial(const std::string& placementName, const std::string&) {
  StartFullscreen(AdKind::Interstitial, placementName);
}

void AdsSdk::ShowRewardedVideo(const std::string& placementName, const std::string&) {
  StartFullscreen(AdKind::RewardedVideo, placementName);
}

void AdsSdk::CloseFullscreen() {
  if (_showing != AdKind::None) EndFullscreen(false);
}

void AdsSdk::EndFullscreen(bool completed) {
  const AdKind kind = _showing;
  if (kind == AdKind::None) return;
  // Cleared before any event, so a handler can start the next advert at once and a repeated call
  // returns early.
  _showing = AdKind::None;
  // An advert closed before its first frame no longer owes a start event.
  _pending.start = false;
  if (AdsPanel* panel = AdsPanel::Ensure()) panel->EndFullscreen();
  // Copied because a handler of the reward event may start another show and replace _placement
  // before the closed event is raised.
  const std::string placement = _placement;
  if (kind == AdKind::Interstitial) {
    interstitialClosed.Invoke();
    return;
  }
  // The reward comes before the close, so a game that resumes on close already has it.
  if (completed) rewardedVideoRewarded.Invoke(placement);
  rewardedVideoClosed.Invoke(placement);
}

void AdsSdk::Reset() {
  // Uses Existing, not Ensure, so a reset never creates a panel.
  if (AdsPanel* panel = AdsPanel::Existing()) panel->EndFullscreen();
  _initialized = false;
  _keyMissingSaid = false;
  _config = {};
  _interstitialAvailable = true;
  _rewardedAvailable = true;
  _failNext = false;
  _neverClose = false;
  _showing = AdKind::None;
  _failedKind = AdKind::None;
  _placement.clear();
  _pending = {};
  _bannerColor = glm::vec4(1.0f);
  _bannerLoaded = false;
  _bannerWanted = false;
  interstitialClosed.Clear();
  interstitialShowSucceeded.Clear();
  interstitialShowFailed.Clear();
  rewardedVideoStarted.Clear();
  rewardedVideoRewarded.Clear();
  rewardedVideoClosed.Clear();
  rewardedVideoShowFailed.Clear();
  bannerLoaded.Clear();
}

}  // namespace sdk
