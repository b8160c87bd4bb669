/*
 * Decides whether a full-screen advert may start and keeps the game paused while it plays. A
 * request passes the switches, pacing and SDK checks, records its state and calls the SDK; SDK
 * events then drive the pause, the reward and the release. _showing tells which kind is pending,
 * and _holdsPause whether the pause belongs to this object. Update releases an advert that stays
 * open too long.
 */
#include "game/services/AdsManager.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "framework/Verbose.h"
#include "game/flow/PauseGameHelper.h"
#include "game/services/AdsSettings.h"
#include "sdk/ads/AdsSdk.h"

namespace {

float Now() { return static_cast<float>(engine::Time::realtimeSinceStartup()); }

void Say(const std::string& event) { Framework::Verbose::Print("ads: " + event); }

}  // namespace

AdsManager::AdsManager(const AdsSettings& s)
    : InterstitialEnabled(s.interstitialEnabled),
      RewardedEnabled(s.rewardedEnabled),
      BannersEnabled(s.bannersEnabled),
      AdsEnabled(s.adsEnabled),
      minTimeBetweenInterstitials(s.minTimeBetweenInterstitials),
      minTimeBetweenRewarded(s.minTimeBetweenRewarded),
      interstitialAdsDelayFromAwake(s.interstitialAdsDelayFromAwake),
      fullscreenTimeout(s.fullscreenTimeout) {}

bool AdsManager::CanDisplayInterstitial() const {
  // The gap must be strictly greater than the minimum. The initial stamp of -FLT_MAX makes the gap
  // huge, so without a start delay the first request is not paced.
  return Now() - _lastInterstitialTime > minTimeBetweenInterstitials && InterstitialEnabled && AdsEnabled &&
         sdk::AdsSdk::IsInterstitialReady();
}

bool AdsManager::CanDisplayRewarded() const {
  return Now() - _lastRewardedTime > minTimeBetweenRewarded && RewardedEnabled && AdsEnabled &&
         sdk::AdsSdk::IsRewardedVideoAvailable();
}

bool AdsManager::LoadBanner(glm::vec4 c) {
  const glm::vec4 d = c;
  // A nearly zero vector counts as no colour and turns white. Opaque black has alpha 1, so its sum
  // is 1 and it stays black.
  if (d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f) c = glm::vec4(1.0f);
  if (!BannersEnabled || !AdsEnabled) return false;
  sdk::AdsSdk::LoadBanner(c);
  Say("banner load requested");
  return true;
}

bool AdsManager::Request(Showing kind, const std::string& name, const std::string& id) {
  const bool interstitial = kind == Showing::Interstitial;
  const char* what = interstitial ? "interstitial" : "rewarded video";
  // One full-screen advert at a time: a second request would save the paused time scale
  // (0) and restore it when it closes, leaving the game paused for good.
  if (_showing != Showing::None || sdk::AdsSdk::ShowingKind() != sdk::AdKind::None) {
    Say(std::string(what) + " refused: another advert is showing");
    return false;
  }
  if (!(interstitial ? CanDisplayInterstitial() : CanDisplayRewarded())) {
    const bool on = AdsEnabled && (interstitial ? InterstitialEnabled : RewardedEnabled);
    // The negated test mirrors the one in CanDisplay, so a gap equal to the minimum is reported as
    // paced. Pacing is named first even if the kind is also switched off.
    const bool paced = !(Now() - (interstitial ? _lastInterstitialTime : _lastRewardedTime) >
                         (interstitial ? minTimeBetweenInterstitials : minTimeBetweenRewarded));
    Say(std::string(what) + " not shown at " + name + ": " + (paced ? "paced" : !on ? "switched off" : "none loaded"));
    return false;
  }
  (interstitial ? _lastInterstitialTime : _lastRewardedTime) = Now();
  // The scale, kind and request time are stored before the SDK call, so an event raised inside
  // that call already finds them.
  _previousTimeScale = engine::Time::timeScale();
  _showing = kind;
  _requestedAt = engine::Time::realtimeSinceStartup();
  Say(std::string(what) + " requested at " + name);
  if (interstitial) {
    sdk::AdsSdk::ShowInterstitial(name, id);
  } else {
    sdk::AdsSdk::ShowRewardedVideo(name, id);
  }
  return true;
}

bool AdsManager::TryShowInterstitial(const std::string& name, const std::string& id) {
  return Request(Showing::Interstitial, name, id);
}

bool AdsManager::TryShowRewardVideo(const std::string& name, const std::string& id) {
  return Request(Showing::Rewarded, name, id);
}

void AdsManager::Pause() {
  if (_showing == Showing::None || _holdsPause) return;
  PauseGameHelper::PauseGame(true, this);
  // Ownership is claimed just when the helper names this object as the source; a pause held by
  // another owner is then left alone on release.
  _holdsPause = PauseGameHelper::PauseSource() == this;
}

void AdsManager::RestoreTimeScale() {
  // Cleared before the ownership test, so that a new request is possible even when no pause was
  // held.
  _showing = Showing::None;
  if (!_holdsPause) return;  // someone else's pause (the options) is theirs to end
  _holdsPause = false;
  PauseGameHelper::PauseGame(false, this);
  // The saved scale goes back once no pause remains; a saved 0 is skipped because it would freeze
  // the game again.
  if (!PauseGameHelper::IsPaused() && _previousTimeScale > 0.0f) engine::Time::SetTimeScale(_previousTimeScale);
}

void AdsManager::OnInterstitialAdOpened(const std::string&) {
  if (_showing != Showing::Interstitial) return;
  Pause();
  Say("interstitial shown");
}

void AdsManager::OnRewardedVideoAdStarted(const std::string&) {
  if (_showing != Showing::Rewarded) return;
  Pause();
  Say("rewarded video started");
}

void AdsManager::OnInterstitialAdClosed() {
  // Stamped before the check, so a late close, after the advert was given up, still restarts the
  // pacing.
  _lastInterstitialTime = Now();
  if (_showing != Showing::Interstitial) return;
  RestoreTimeScale();
  Say("interstitial closed");
}

void AdsManager::OnRewardedVideoAdClosed(const std::string&) {
  _lastRewardedTime = Now();
  if (_showing != Showing::Rewarded) return;
  RestoreTimeScale();
  Say("rewarded video closed");
}

void AdsManager::OnRewardedVideoAdRewarded(const std::string& placement) {
  if (_showing != Showing::Rewarded) return;
  Say("reward granted at " + placement);
  RewardGranted.Invoke(placement);
}

void AdsManager::OnShowFailed(const std::string& placement) {
  if (_showing == Showing::None) return;
  // If the advert failed before opening, no pause is held and this just clears the pending state.
  RestoreTimeScale();
  Say("show failed at " + placement);
}

void AdsManager::OnBannerAdLoadedEvent(const std::string&) {
  Say("banner loaded");
  // The switches are public and may have been turned off between the request and the load.
  if (!BannersEnabled || !AdsEnabled) return;
  sdk::AdsSdk::ShowBanner();
  Say("banner shown");
}

void AdsManager::Update() {
  if (_showing == Showing::None) return;
  // Measured on real time, which keeps running while the game is paused.
  if (engine::Time::realtimeSinceStartup() - _requestedAt <= fullscreenTimeout) return;
  std::fprintf(stderr, "ads: the advert did not close within %.0f s; the game goes on\n", fullscreenTimeout);
  RestoreTimeScale();
  Say("advert given up");
}

void AdsManager::Wire(bool on) {
  // One list of pairs serves both directions, so a handler added here is also removed on teardown.
  auto hook = [this, on](auto& event, auto method) {
    if (on) {
      event.Add(this, method);
    } else {
      event.Remove(this, method);
    }
  };
  hook(sdk::AdsSdk::interstitialClosed, &AdsManager::OnInterstitialAdClosed);
  hook(sdk::AdsSdk::rewardedVideoClosed, &AdsManager::OnRewardedVideoAdClosed);
  hook(sdk::AdsSdk::interstitialShowSucceeded, &AdsManager::OnInterstitialAdOpened);
  hook(sdk::AdsSdk::rewardedVideoStarted, &AdsManager::OnRewardedVideoAdStarted);
  hook(sdk::AdsSdk::bannerLoaded, &AdsManager::OnBannerAdLoadedEvent);
  hook(sdk::AdsSdk::rewardedVideoRewarded, &AdsManager::OnRewardedVideoAdRewarded);
  hook(sdk::AdsSdk::interstitialShowFailed, &AdsManager::OnShowFailed);
  hook(sdk::AdsSdk::rewardedVideoShowFailed, &AdsManager::OnShowFailed);
  _subscribed = on;
}

void AdsManager::Awake() {
  // A duplicate destroys its object before wiring; _subscribed stays false, so its OnDestroy
  // removes no handlers.
  if (!TryClaimInstance()) {
    engine::Destroy(gameObject());
    return;
  }
  if (interstitialAdsDelayFromAwake > 0.0f) {
    // Back-dates the stamp so that the pacing test opens after the delay. At time 2 with a minimum
    // of 30 and a delay of 10 the stamp is -18, and the gap exceeds 30 once the time passes 12.
    _lastInterstitialTime = Now() - minTimeBetweenInterstitials + interstitialAdsDelayFromAwake;
  }
  Wire(true);
  engine::DontDestroyOnLoad(gameObject());
  // Comes after Wire, so the loaded event finds its handler. The zero colour asks for the white
  // default.
  LoadBanner(glm::vec4(0.0f));
}

void AdsManager::OnDestroy() {
  // A manager that goes mid-advert must not leave the game paused behind it.
  if (_showing != Showing::None) RestoreTimeScale();
  if (_subscribed) Wire(false);
  SingleInstance::OnDestroy();
}
