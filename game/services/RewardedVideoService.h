// The framework's rewarded-video service without a network: every video is available, and
// showing one runs its whole event sequence at once and grants the reward.
#pragma once

#include <string>

#include "framework/ads/IRewardedVideoService.h"

class RewardedVideoService : public Framework::IRewardedVideoService {
 public:
  bool IsRewardedVideoAdAvailable() const override { return true; }
  bool IsRewardedVideoAdShowing() const override { return false; }
  const std::string& CurrentRewardedVideoAdPlacement() const override { return _placement; }

  /// Raises OnRewardedVideoAdSuggested(placement).
  void InformAdVideoSuggested(const std::string& placement) override;
  /// Clicked, opened, started, showing true, rewarded (placement, 1, placement), closed,
  /// showing false, all before it returns true.
  bool ShowRewardedVideo(const std::string& placement) override;

  PlacementEvent& OnRewardedVideoAdSuggested() override { return _suggested; }
  PlacementEvent& OnRewardedVideoAdStarted() override { return _started; }
  PlacementEvent& OnRewardedVideoAdOpened() override { return _opened; }
  PlacementEvent& OnRewardedVideoAdClicked() override { return _clicked; }
  RewardEvent& OnRewardedVideoAdRewarded() override { return _rewarded; }
  PlacementEvent& OnRewardedVideoAdClosed() override { return _closed; }
  PlacementEvent& OnRewardedVideoAdShowFailed() override { return _showFailed; }  ///< never raised
  FlagEvent& OnRewardedVideoAdShowingChanged() override { return _showingChanged; }
  FlagEvent& OnRewardedVideoAvailabilityChanged() override { return _availabilityChanged; }  ///< never raised

 private:
  std::string _placement;
  PlacementEvent _suggested, _started, _opened, _clicked, _closed, _showFailed;
  RewardEvent _rewarded;
  FlagEvent _showingChanged, _availabilityChanged;
};
