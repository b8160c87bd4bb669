/*
 * Turns the JSON asset into a settings record: identifiers first, then the manager's switches and
 * pacing, then the advert length at the root. The manager's constructor copies its part from the
 * result.
 */
#include "game/services/AdsSettings.h"

#include "game/shared/JsonAsset.h"

AdsSettings AdsSettings::Load(const std::string& path) {
  const nlohmann::json doc = JsonReader::ParseFile(path);
  const JsonReader root(doc, path);
  AdsSettings s;
  const JsonReader ids = root.Field("identifiers");
  s.sdk.sdkKey = ids.Field("sdkKey").String();
  s.sdk.interstitialAdUnitId = ids.Field("interstitialAdUnitId").String();
  s.sdk.rewardedAdUnitId = ids.Field("rewardedAdUnitId").String();
  s.sdk.bannerAdUnitId = ids.Field("bannerAdUnitId").String();
  s.attributionId = ids.StringOr("attributionId", "");
  const JsonReader m = root.Field("manager");
  // These fallbacks equal the defaults in AdsSettings and AdsManager; change them together.
  s.interstitialEnabled = m.BoolOr("InterstitialEnabled", true);
  s.rewardedEnabled = m.BoolOr("RewardedEnabled", true);
  s.bannersEnabled = m.BoolOr("BannersEnabled", true);
  s.adsEnabled = m.BoolOr("AdsEnabled", true);
  s.minTimeBetweenInterstitials = m.FloatOr("minTimeBetweenInterstitials", 0.0f);
  s.minTimeBetweenRewarded = m.FloatOr("minTimeBetweenRewarded", 0.0f);
  s.interstitialAdsDelayFromAwake = m.FloatOr("interstitialAdsDelayFromAwake", 0.0f);
  s.fullscreenTimeout = m.FloatOr("fullscreenTimeout", 30.0f);
  // The negated comparison refuses NaN as well as 0 and negatives. A missing field takes 30 and
  // passes.
  if (!(s.fullscreenTimeout > 0.0f)) m.Field("fullscreenTimeout").Fail("a number of seconds above 0");
  s.sdk.fullscreenSeconds = root.FloatOr("standInAdvertSeconds", 3.0f);
  return s;
}
