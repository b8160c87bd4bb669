// The network-free rewarded-video service runs a video's whole event sequence at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/RewardedVideoService.h"

namespace {

// No frame is run and no callback is awaited: the events arrive inside the ShowRewardedVideo call,
// so the list can be compared right after it.
TEST(RewardedVideoService, ShowingRaisesTheWholeSequenceBeforeItReturns) {
  RewardedVideoService service;
  std::vector<std::string> seen;
  // The address of the list serves as the subscriber's identity, by which a handler is removed
  // later.
  const void* key = &seen;
  // Makes a handler that notes its event and the placement. The word is captured by value because
  // the parameter ends with this call, while the list is shared by reference.
  auto placement = [&](const char* what) { return [&seen, what](const std::string& p) { seen.push_back(std::string(what) + " " + p); }; };
  service.OnRewardedVideoAdSuggested().Add(key, placement("suggested"));
  service.OnRewardedVideoAdClicked().Add(key, placement("clicked"));
  service.OnRewardedVideoAdOpened().Add(key, placement("opened"));
  service.OnRewardedVideoAdStarted().Add(key, placement("started"));
  service.OnRewardedVideoAdClosed().Add(key, placement("closed"));
  service.OnRewardedVideoAdShowFailed().Add(key, placement("failed"));
  service.OnRewardedVideoAdShowingChanged().Add(key, [&](bool on) { seen.push_back(on ? "showing" : "not showing"); });
  service.OnRewardedVideoAdRewarded().Add(key, [&](const std::string& p, int amount, const std::string& name) {
    seen.push_back("rewarded " + p + " " + std::to_string(amount) + " " + name);
  });

  EXPECT_TRUE(service.IsRewardedVideoAdAvailable());
  EXPECT_EQ(service.CurrentRewardedVideoAdPlacement(), "");
  service.InformAdVideoSuggested("Continue");
  EXPECT_TRUE(service.ShowRewardedVideo("Continue"));
  // The reward comes before the closing event, with an amount of 1 and the placement as its name.
  // The showing flag brackets both.
  EXPECT_EQ(seen, (std::vector<std::string>{"suggested Continue", "clicked Continue", "opened Continue",
                                            "started Continue", "showing", "rewarded Continue 1 Continue",
                                            "closed Continue", "not showing"}));
  // The last placement is kept after the video has closed; only the showing flag falls back.
  EXPECT_EQ(service.CurrentRewardedVideoAdPlacement(), "Continue");
  EXPECT_FALSE(service.IsRewardedVideoAdShowing());

  // Unsubscribed, nobody hears the next one.
  service.OnRewardedVideoAdRewarded().Remove(key);
  // Cleared so that only the second video counts. Just the reward handler was removed; the others
  // under the same key still listen.
  seen.clear();
  service.ShowRewardedVideo("Shop");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "rewarded Shop 1 Shop"), 0);
}

}  // namespace
