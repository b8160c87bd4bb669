// The placeholders' identifiers, read from the build's ads settings.
#include "game/services/AdsSettings.h"
#include "game/services/MonetizationManager.h"
#include "game/services/SdkManager.h"

namespace Tarnkit::Monetization {

// While _settings is null, these getters answer an empty string. The values are read through the
// pointer on each call, so the settings object must outlive its use here.
std::string MonetizationManager::sdkKey() { return _settings ? _settings->sdk.sdkKey : std::string(); }
std::string MonetizationManager::interstitialAdUnitId() {
  return _settings ? _settings->sdk.interstitialAdUnitId : std::string();
}
std::string MonetizationManager::rewardedAdUnitId() { return _settings ? _settings->sdk.rewardedAdUnitId : std::string(); }
std::string MonetizationManager::bannerAdUnitId() { return _settings ? _settings->sdk.bannerAdUnitId : std::string(); }

}  // namespace Tarnkit::Monetization

namespace Tarnkit::SDKs {

// Reads the field from the settings object itself, not from its sdk member as the getters above
// do.
std::string Manager::attributionId() { return _settings ? _settings->attributionId : std::string(); }

}  // namespace Tarnkit::SDKs
