// The ads manager over the SDK stand-in, on a fake real-time clock: pacing and the delay
// from start, the time scale around a shown advert, and the sound forms (one full-screen
// advert at a time, failed or endless shows never leave the game paused, another owner's
// pause stays theirs).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "framework/Verbose.h"
#include "game/flow/PauseGameHelper.h"
#include "game/services/AdsManager.h"
#include "game/services/AdsSettings.h"
#include "sdk/ads/AdsSdk.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() {
    sdk::AdsSdk::Reset();
    PauseGameHelper::ForceUnpauseGame();
    Framework::Verbose::SetEnabled(false);
    // Installed before any manager is made, because the manager measures its delay from its
    // creation on this clock.
    engine.clock().SetRealtimeSource([this] { return now; });
    settings.sdk.sdkKey = "test-key";
    settings.sdk.bannerAdUnitId = "banner-unit";
    // About 30 frames, well within the 200 that PlayToTheEnd allows.
    settings.sdk.fullscreenSeconds = 0.5f;
    sdk::AdsSdk::Init(settings.sdk);
  }
  ~AdsTest() override {
    PauseGameHelper::ForceUnpauseGame();
    sdk::AdsSdk::Reset();
  }

  AdsManager* Make() { return engine::GameObject::Create("Ads")->AddComponent<AdsManager>(settings); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  /// Plays the advert under way to its end (real time stands still meanwhile).
  void PlayToTheEnd() {
    for (int i = 0; i < 200 && sdk::AdsSdk::ShowingKind() != sdk::AdKind::None; ++i) engine.Tick(kFrame);
    // A failed ASSERT leaves this helper only; the calling test is marked as failed but carries
    // on.
    ASSERT_EQ(sdk::AdsSdk::ShowingKind(), sdk::AdKind::None);
  }

  // Declared before the engine, whose clock reads it, so it is destroyed after the engine.
  double now = 0.0;
  engine::Engine engine;
  AdsSettings settings;
};

TEST_F(AdsTest, InterstitialsArePacedFromTheLastCloseAndHeldBackAfterStart) {
  struct Ask {
    double at;     // real seconds
    bool allowed;  // an allowed one is played to its end at once
  };
  struct Case {
    const char* what;
    float minBetween;
    float delayFromAwake;
    std::vector<Ask> asks;
  };
  // In the first case the advert closes at 0, so 10 and 29 are too early, 31 is allowed, and 40 is
  // just 9 seconds after that close. In the second, 31 is past the interval but not past the 60
  // seconds from the start.
  const Case cases[] = {
      {"the first needs no wait; then 30 s from the close", 30.0f, 0.0f,
       {{0.0, true}, {10.0, false}, {29.0, false}, {31.0, true}, {40.0, false}}},
      {"nothing in the first 60 s whatever the interval", 30.0f, 60.0f,
       {{0.0, false}, {31.0, false}, {59.0, false}, {61.0, true}, {62.0, false}}},
      {"no interval: one after another", 0.0f, 0.0f, {{0.0, true}, {0.5, true}, {1.0, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to zero before the manager is made, so each case counts its delay from 0.
    now = 0.0;
    settings.minTimeBetweenInterstitials = c.minBetween;
    settings.interstitialAdsDelayFromAwake = c.delayFromAwake;
    AdsManager* ads = Make();
    for (const Ask& ask : c.asks) {
      SCOPED_TRACE(ask.at);
      now = ask.at;
      // The question and the attempt must agree, so a caller can rely on either.
      EXPECT_EQ(ads->CanDisplayInterstitial(), ask.allowed);
      EXPECT_EQ(ads->TryShowInterstitial("LevelChange", "id"), ask.allowed);
      if (ask.allowed) PlayToTheEnd();
    }
    // Destroyed at once: while one manager lives, the next one made would remove itself.
    engine::DestroyImmediate(ads->gameObject());
  }
}

TEST_F(AdsTest, AShownAdvertPausesAndItsCloseRestoresTheTimeScaleItFound) {
  AdsManager* ads = Make();
  struct Case {
    const char* what;
    float scaleBefore;
    bool otherOwnerPaused;  // e.g. the options window holds the pause
    float scaleAfter;
  };
  const Case cases[] = {
      {"running at 1", 1.0f, false, 1.0f},
      {"running in slow motion", 0.5f, false, 0.5f},
      {"already paused by the options: still theirs after the close", 0.0f, true, 0.0f},
  };
  // Only its address matters, as the mark of who holds the pause.
  const int options = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.otherOwnerPaused) PauseGameHelper::PauseGame(true, &options);
    engine::Time::SetTimeScale(c.scaleBefore);
    ASSERT_TRUE(ads->TryShowInterstitial("LevelChange", "id"));
    EXPECT_EQ(engine::Time::timeScale(), c.scaleBefore) << "nothing changes before the SDK says it is shown";
    // The SDK reports the advert as shown in this tick, and the pause comes with that report.
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "paused while the advert shows";
    PlayToTheEnd();
    EXPECT_EQ(engine::Time::timeScale(), c.scaleAfter);
    EXPECT_EQ(PauseGameHelper::IsPaused(), c.otherOwnerPaused);
    if (c.otherOwnerPaused) {
      // The advert must not take over the pause, or the options could no longer release it as
      // theirs.
      EXPECT_EQ(PauseGameHelper::PauseSource(), &options);
      PauseGameHelper::PauseGame(false, &options);
    }
    now += 1.0;
  }
}

TEST_F(AdsTest, ASecondFullScreenRequestWhileOneShowsIsRefused) {
  AdsManager* ads = Make();
  ASSERT_TRUE(ads->TryShowInterstitial("LevelChange", "id"));
  // The request alone takes the place, before the SDK has shown anything.
  EXPECT_FALSE(ads->TryShowRewardVideo("DoubleReward", "id")) << "requested, not yet shown";
  Frames(1);
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_FALSE(ads->TryShowRewardVideo("DoubleReward", "id"));
  EXPECT_FALSE(ads->TryShowInterstitial("LevelChange", "id"));
  PlayToTheEnd();
  // A refused request that saved the scale would save 0, and the close would then restore a
  // stopped game.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the refused requests saved no paused time scale";
  EXPECT_FALSE(PauseGameHelper::IsPaused());
  EXPECT_TRUE(ads->TryShowRewardVideo("DoubleReward", "id"));
}

TEST_F(AdsTest, AShowThatFailsOrNeverClosesDoesNotLeaveTheGamePaused) {
  settings.fullscreenTimeout = 20.0f;
  AdsManager* ads = Make();
  sdk::AdsSdk::FailNextShow();
  // Still true: the request is accepted, and the failure is reported in a later frame.
  ASSERT_TRUE(ads->TryShowInterstitial("LevelChange", "id"));
  Frames(2);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(ads->IsShowingFullscreen()) << "the failure ends the request";
  now = 1.0;
  EXPECT_TRUE(ads->TryShowRewardVideo("DoubleReward", "id")) << "a failed show blocks nothing after it";
  PlayToTheEnd();

  sdk::AdsSdk::SetNeverClose(true);
  now = 2.0;
  ASSERT_TRUE(ads->TryShowInterstitial("LevelChange", "id"));
  // One second of frames, twice the normal length, so the advert would have closed by now if it
  // could.
  Frames(60);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // Shown at 2, so 21 is 19 seconds in, and 22.5 below is 20.5 seconds in, past the timeout of 20.
  now = 21.0;
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "within the timeout it may still close";
  now = 22.5;
  // Captures just the frame in which the manager gives up, so the message must come from it.
  testing::internal::CaptureStderr();
  Frames(1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("did not close"), std::string::npos);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(PauseGameHelper::IsPaused());
  // Its late close (the player presses X at last) changes nothing.
  engine::Time::SetTimeScale(1.0f);
  sdk::AdsSdk::CloseFullscreen();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AdsTest, SwitchesGateEveryKindAndTheBannerTakesItsColour) {
  AdsManager* ads = Make();
  Frames(1);
  EXPECT_TRUE(sdk::AdsSdk::IsBannerShowing()) << "loaded on start-up, shown when loaded";
  EXPECT_EQ(sdk::AdsSdk::bannerColor(), glm::vec4(1.0f)) << "transparent black means white";
  EXPECT_TRUE(ads->LoadBanner({0.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(sdk::AdsSdk::bannerColor(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  // Completes the load just asked for, so one found pending below could only come from the refused
  // call.
  Frames(1);

  // The general switch refuses all three kinds at once.
  ads->AdsEnabled = false;
  EXPECT_FALSE(ads->CanDisplayInterstitial());
  EXPECT_FALSE(ads->CanDisplayRewarded());
  EXPECT_FALSE(ads->CanDisplayBanner());
  EXPECT_FALSE(ads->LoadBanner({1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_FALSE(sdk::AdsSdk::pending().bannerLoad) << "the SDK was not asked";
  EXPECT_FALSE(ads->TryShowInterstitial("LevelChange", "id"));
  ads->AdsEnabled = true;

  // The SDK now has a rewarded video but no interstitial, so the two answers must differ.
  sdk::AdsSdk::SetAvailable(false, true);
  EXPECT_FALSE(ads->CanDisplayInterstitial()) << "the SDK has none";
  EXPECT_TRUE(ads->CanDisplayRewarded());
  // The switch for one kind is enough, even with a video available.
  ads->RewardedEnabled = false;
  EXPECT_FALSE(ads->CanDisplayRewarded());
}

TEST_F(AdsTest, ARewardIsGrantedOnceForAVideoPlayedToItsEnd) {
  AdsManager* ads = Make();
  std::vector<std::string> granted;
  ads->RewardGranted.Add(this, [&](const std::string& p) { granted.push_back(p); });
  ASSERT_TRUE(ads->TryShowRewardVideo("DoubleReward", "id"));
  PlayToTheEnd();
  // Comparing the whole list checks both that there was one grant and that it names the placement
  // asked for.
  EXPECT_EQ(granted, std::vector<std::string>{"DoubleReward"});

  // Closed early: no reward, and the game goes on.
  now = 1.0;
  ASSERT_TRUE(ads->TryShowRewardVideo("DoubleReward", "id"));
  // The advert is showing but has played two of its roughly 30 frames.
  Frames(2);
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  sdk::AdsSdk::CloseFullscreen();
  // Still the one grant from the first video.
  EXPECT_EQ(granted.size(), 1u);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AdsTest, ASecondManagerRemovesItselfAndSubscribesNothing) {
  AdsManager* first = Make();
  // Taken with one manager alive; a second subscription would make each close be handled twice.
  const size_t subscribers = sdk::AdsSdk::interstitialClosed.size();
  AdsManager* second = Make();
  engine::GameObject* secondObject = second->gameObject();
  EXPECT_EQ(AdsManager::Instance(), first);
  // The removal is pending and not yet carried out, so the object can still be asked here.
  EXPECT_TRUE(secondObject->destroyPending());
  EXPECT_EQ(sdk::AdsSdk::interstitialClosed.size(), subscribers);
}

}  // namespace
