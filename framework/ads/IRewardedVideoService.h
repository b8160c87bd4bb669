// The rewarded-video service: what the framework asks of whatever shows rewarded videos
// (the ads mediation SDK, or a stand-in that grants every reward at once).
#pragma once

#include <string>

#include "engine/core/Event.h"

namespace Framework {

class IRewardedVideoService {
 public:
  using PlacementEvent = engine::Event<const std::string&>;
  /// (placement, amount, reward name)
  using RewardEvent = engine::Event<const std::string&, int, const std::string&>;
  using FlagEvent = engine::Event<bool>;

  virtual ~IRewardedVideoService() = default;

  virtual bool IsRewardedVideoAdAvailable() const = 0;
  virtual bool IsRewardedVideoAdShowing() const = 0;
  /// The placement of the last ShowRewardedVideo; empty before the first.
  virtual const std::string& CurrentRewardedVideoAdPlacement() const = 0;

  /// Tells the service a video was offered to the player at `placement`.
  virtual void InformAdVideoSuggested(const std::string& placement) = 0;
  /// Shows a video at `placement`; true when the request was taken.
  virtual bool ShowRewardedVideo(const std::string& placement) = 0;

  // Notifications: subscribe with Add, unsubscribe with Remove (by identity).
  virtual PlacementEvent& OnRewardedVideoAdSuggested() = 0;
  virtual PlacementEvent& OnRewardedVideoAdStarted() = 0;
  virtual PlacementEvent& OnRewardedVideoAdOpened() = 0;
  virtual PlacementEvent& OnRewardedVideoAdClicked() = 0;
  virtual RewardEvent& OnRewardedVideoAdRewarded() = 0;
  virtual PlacementEvent& OnRewardedVideoAdClosed() = 0;
  virtual PlacementEvent& OnRewardedVideoAdShowFailed() = 0;
  virtual FlagEvent& OnRewardedVideoAdShowingChanged() = 0;
  virtual FlagEvent& OnRewardedVideoAvailabilityChanged() = 0;
};

}  // namespace Framework
