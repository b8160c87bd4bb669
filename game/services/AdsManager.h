// The game's gate in front of the ads SDK: switches, pacing on real time, the delay from
// start, the pause while a full-screen advert plays, and the banner loaded on start-up.
#pragma once

#include <cfloat>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Event.h"
#include "framework/SingleInstance.h"

struct AdsSettings;

class AdsManager : public Framework::SingleInstance<AdsManager> {
 public:
  AdsManager() = default;
  /// Takes the switches and pacing of the build's settings (before Awake reads them).
  explicit AdsManager(const AdsSettings& settings);

  bool InterstitialEnabled = true;
  bool RewardedEnabled = true;
  bool BannersEnabled = true;
  bool AdsEnabled = true;
  float minTimeBetweenInterstitials = 0.0f;     ///< real seconds
  float minTimeBetweenRewarded = 0.0f;          ///< real seconds
  float interstitialAdsDelayFromAwake = 0.0f;   ///< real seconds; none before this after creation
  /// Real seconds after a request by which an advert that never closed (or never showed)
  /// is given up, so the game is not left paused.
  float fullscreenTimeout = 30.0f;

  /// Raised with the placement when a rewarded video asked for here grants its reward.
  engine::Event<const std::string&> RewardGranted;

  bool CanDisplayInterstitial() const;
  bool CanDisplayRewarded() const;
  bool CanDisplayBanner() const { return BannersEnabled && AdsEnabled; }
  /// True while a full-screen advert asked for here has not closed.
  bool IsShowingFullscreen() const { return _showing != Showing::None; }

  /// Asks the SDK for a banner with `backgroundColor` (transparent black means white);
  /// false when banners are switched off.
  bool LoadBanner(glm::vec4 backgroundColor);
  /// True when the interstitial was requested. Refused (false, nothing changed) by the
  /// switches, the pacing, the SDK, or while any full-screen advert shows.
  bool TryShowInterstitial(const std::string& placementName, const std::string& placementId);
  /// As TryShowInterstitial, for a rewarded video.
  bool TryShowRewardVideo(const std::string& placementName, const std::string& placementId);

  void Awake() override;
  /// Gives up an advert that has not closed within fullscreenTimeout.
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Showing { None, Interstitial, Rewarded };

  void OnBannerAdLoadedEvent(const std::string& adUnitId);
  void OnRewardedVideoAdStarted(const std::string& placement);
  void OnInterstitialAdOpened(const std::string& placement);
  void OnRewardedVideoAdClosed(const std::string& placement);
  void OnInterstitialAdClosed();
  void OnRewardedVideoAdRewarded(const std::string& placement);
  void OnShowFailed(const std::string& placement);

  bool Request(Showing kind, const std::string& placementName, const std::string& placementId);
  void Pause();
  /// Ends this manager's pause (through the pause helper, so another owner's pause stays)
  /// and puts back the time scale saved at the request.
  void RestoreTimeScale();
  /// Subscribes (`on`) or unsubscribes the handlers to the SDK's events.
  void Wire(bool on);

  float _lastInterstitialTime = -FLT_MAX;
  float _lastRewardedTime = -FLT_MAX;
  float _previousTimeScale = 0.0f;
  Showing _showing = Showing::None;
  double _requestedAt = 0.0;
  bool _holdsPause = false;
  bool _subscribed = false;
};
