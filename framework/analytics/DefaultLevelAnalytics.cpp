/*
 * Keeps the level number and start time in static state, so both end events describe the level
 * given to the last LevelStarted.
 */
#include "framework/analytics/DefaultLevelAnalytics.h"

#include <cstdio>
#include <string>

#include "engine/time/Time.h"
#include "framework/analytics/AnalyticsLog.h"

namespace Framework {

void DefaultLevelAnalytics::LevelStarted(int levelNumber) {
  _level = levelNumber;
  _startTime = engine::Time::time();
  AnalyticsLog::Record({"level_start", {{"level", std::to_string(levelNumber)}}});
}

void DefaultLevelAnalytics::LevelCompleted() { Ended("level_complete"); }
void DefaultLevelAnalytics::LevelFailed() { Ended("level_fail"); }

void DefaultLevelAnalytics::Ended(const char* name) {
  char duration[32];
  // Game time with two decimals: a start at 12.5 and an end at 75.25 give "62.75".
  std::snprintf(duration, sizeof duration, "%.2f", engine::Time::time() - _startTime);
  AnalyticsLog::Record({name, {{"level", std::to_string(_level)}, {"duration", duration}}});
}

}  // namespace Framework
