// The advertising build settings: the mediation SDK's key and ad unit identifiers, the
// attribution identifier, and the ads manager's switches and pacing, read from a JSON
// asset (assets/ads.json) so no identifier lives in code.
#pragma once

#include <string>

#include "sdk/ads/AdsSdk.h"

struct AdsSettings {
  sdk::AdsSdkConfig sdk;          ///< key, the three ad unit ids, the stand-in's advert length
  std::string attributionId;      ///< the attribution SDK's identifier
  bool interstitialEnabled = true;
  bool rewardedEnabled = true;
  bool bannersEnabled = true;
  bool adsEnabled = true;
  float minTimeBetweenInterstitials = 0.0f;  ///< real seconds
  float minTimeBetweenRewarded = 0.0f;       ///< real seconds
  float interstitialAdsDelayFromAwake = 0.0f;
  float fullscreenTimeout = 30.0f;  ///< real seconds after which an advert that never closed is given up

  /// Reads the asset at `path`; throws AssetError naming the file and the field.
  static AdsSettings Load(const std::string& path);
};
