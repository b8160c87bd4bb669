#include "game/services/RewardedVideoService.h"

void RewardedVideoService::InformAdVideoSuggested(const std::string& placement) { _suggested.Invoke(placement); }

bool RewardedVideoService::ShowRewardedVideo(const std::string& placement) {
  _placement = placement;
  // A copy: a subscriber may show another video from inside a notification.
  const std::string p = placement;
  _clicked.Invoke(p);
  _opened.Invoke(p);
  _started.Invoke(p);
  _showingChanged.Invoke(true);
  _rewarded.Invoke(p, 1, p);
  _closed.Invoke(p);
  _showingChanged.Invoke(false);
  return true;
}
