// Placeholder of the toolkit's monetization entry points: every operation does nothing.
// The identifiers it names are the build's settings (assets/ads.json), never constants.
#pragma once

#include <string>

struct AdsSettings;

namespace Tarnkit::Monetization {

class MonetizationManager {
 public:
  static void Initialize() {}
  static void ShowInterstitialAd() {}
  static void ShowRewardedAd() {}
  static void ShowBannerAd(bool) {}

  /// Where the identifiers come from (the content sets it once the settings are read).
  static void UseSettings(const AdsSettings* settings) { _settings = settings; }
  static std::string sdkKey();
  static std::string interstitialAdUnitId();
  static std::string rewardedAdUnitId();
  static std::string bannerAdUnitId();

 private:
  static inline const AdsSettings* _settings = nullptr;
};

}  // namespace Tarnkit::Monetization
