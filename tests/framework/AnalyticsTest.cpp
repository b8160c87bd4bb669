// Analytics stay on the device: recorded in memory, traced when verbose.
#include "framework/analytics/ButtonClickAnalytics.h"
#include "framework/analytics/DefaultLevelAnalytics.h"
#include "tests/framework/FrameworkFixture.h"

namespace Framework::test {
namespace {

TEST_F(FrameworkTest, LevelEndsReportTheLevelLastStartedAndClicksTheirWindow) {
  Verbose::SetEnabled(true);
  DefaultLevelAnalytics::LevelStarted(3);
  Frames(30);
  DefaultLevelAnalytics::LevelCompleted();
  DefaultLevelAnalytics::LevelStarted(4);
  DefaultLevelAnalytics::LevelFailed();
  ButtonClickAnalytics::Send("SoundToggle", "OptionsWindow", "Sound");

  const auto& events = AnalyticsLog::events();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[1].name, "level_complete");
  EXPECT_EQ(events[1].Field("level"), "3");
  EXPECT_EQ(events[1].Field("duration"), "0.50");
  EXPECT_EQ(events[3].name, "level_fail");
  EXPECT_EQ(events[3].Field("level"), "4");
  EXPECT_EQ(printed.back(), "analytics: button_click button=SoundToggle window=OptionsWindow object=Sound");
  EXPECT_EQ(printed.size(), 5u);
}

TEST_F(FrameworkTest, TheLogKeepsTheLatestEventsOnlyOneOutForOneIn) {
  // A long headless session sends a few events a level: the log must stop growing, and
  // must not drop half its history at once either.
  const size_t sent = AnalyticsLog::kCapacity + 10;
  for (size_t i = 0; i < sent; ++i) {
    AnalyticsLog::Record({"level_start", {{"level", std::to_string(i)}}});
    ASSERT_LE(AnalyticsLog::events().size(), AnalyticsLog::kCapacity);
  }
  const auto& events = AnalyticsLog::events();
  ASSERT_EQ(events.size(), AnalyticsLog::kCapacity);
  EXPECT_EQ(events.front().Field("level"), "10");
  EXPECT_EQ(events.back().Field("level"), std::to_string(sent - 1));
}

}  // namespace
}  // namespace Framework::test
