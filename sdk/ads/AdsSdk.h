// A stand-in for the ads mediation SDK (no network, no real adverts): it keeps the SDK's
// call shape and events and shows what a player would see, a full-screen "advert" panel
// that closes by itself after a few unscaled seconds or by its close button, and a banner
// at the bottom of the screen. Events come later, from a frame of the engine, as the real
// SDK's do; tests can make adverts unavailable, make a show fail or never close.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Event.h"

namespace sdk {

/// The build's identifiers, read from its settings (never written in code).
struct AdsSdkConfig {
  std::string sdkKey;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string bannerAdUnitId;
  float fullscreenSeconds = 3.0f;  ///< how long a stand-in advert plays, unscaled seconds
};

enum class AdKind { None, Interstitial, RewardedVideo };

/// Events the stand-in owes, raised by its panel on the next frame.
struct AdsPending {
  bool bannerLoad = false;
  bool start = false;   ///< the shown / started event is due
  bool failed = false;  ///< the failure event is due instead
};

/// Process-wide, main thread only, as the SDK is.
class AdsSdk {
 public:
  /// Starts the SDK with the build's identifiers. Adverts are available from then on; an
  /// SDK without a key serves nothing (said once on stderr).
  static void Init(const AdsSdkConfig& config);
  static bool IsInitialized() { return _initialized; }
  static const AdsSdkConfig& config() { return _config; }

  /// True when an advert of that kind is loaded (whether or not another one shows).
  static bool IsInterstitialReady();
  static bool IsRewardedVideoAvailable();

  /// Loads a banner with `background`; bannerLoaded follows on a later frame.
  static void LoadBanner(glm::vec4 background);
  /// Shows the loaded banner at the bottom of the screen (nothing before it has loaded).
  static void ShowBanner();
  static void HideBanner();
  static bool IsBannerShowing();

  /// Plays an interstitial: interstitialShowSucceeded, then interstitialClosed when it ends
  /// or is closed; interstitialShowFailed instead when none can be shown.
  static void ShowInterstitial(const std::string& placementName, const std::string& placementId);
  /// Plays a rewarded video: rewardedVideoStarted, rewardedVideoRewarded when it has played
  /// to its end, then rewardedVideoClosed; closed early it gives no reward.
  /// rewardedVideoShowFailed instead when none can be shown.
  static void ShowRewardedVideo(const std::string& placementName, const std::string& placementId);
  /// What the full-screen panel's close button does.
  static void CloseFullscreen();
  /// The full-screen advert playing (or about to), None when there is none.
  static AdKind ShowingKind() { return _showing; }

  // The SDK's events (raised on the main thread, from a frame).
  static inline engine::Event<> interstitialClosed;
  static inline engine::Event<const std::string&> interstitialShowSucceeded;
  static inline engine::Event<const std::string&> interstitialShowFailed;
  static inline engine::Event<const std::string&> rewardedVideoStarted;
  static inline engine::Event<const std::string&> rewardedVideoRewarded;  ///< placement
  static inline engine::Event<const std::string&> rewardedVideoClosed;
  static inline engine::Event<const std::string&> rewardedVideoShowFailed;
  static inline engine::Event<const std::string&> bannerLoaded;  ///< banner ad unit id

  // Test controls.
  static void SetAvailable(bool interstitial, bool rewarded) {
    _interstitialAvailable = interstitial;
    _rewardedAvailable = rewarded;
  }
  /// The next show reports a failure instead of playing.
  static void FailNextShow() { _failNext = true; }
  /// Adverts play until their close button is pressed (a show that never ends by itself).
  static void SetNeverClose(bool never) { _neverClose = never; }
  /// Back to a fresh, uninitialised SDK with no subscribers (tests).
  static void Reset();

  // For the panel driver (AdsPanel).
  using Pending = AdsPending;
  static Pending& pending() { return _pending; }
  static const std::string& placement() { return _placement; }
  static bool neverClose() { return _neverClose; }
  static glm::vec4 bannerColor() { return _bannerColor; }
  static bool bannerLoaded_() { return _bannerLoaded; }
  static bool bannerWanted() { return _bannerWanted; }
  /// The advert has played to its end (the driver's timer) or was closed (`completed` false).
  static void EndFullscreen(bool completed);
  static void MarkBannerLoaded() { _bannerLoaded = true; }

 private:
  static void StartFullscreen(AdKind kind, const std::string& placementName);

  static inline bool _initialized = false;
  static inline bool _keyMissingSaid = false;
  static inline AdsSdkConfig _config;
  static inline bool _interstitialAvailable = true;
  static inline bool _rewardedAvailable = true;
  static inline bool _failNext = false;
  static inline bool _neverClose = false;
  static inline AdKind _showing = AdKind::None;
  static inline AdKind _failedKind = AdKind::None;
  static inline std::string _placement;
  static inline Pending _pending;
  static inline glm::vec4 _bannerColor{1.0f};
  static inline bool _bannerLoaded = false;
  static inline bool _bannerWanted = false;

  friend class AdsPanel;
};

}  // namespace sdk
