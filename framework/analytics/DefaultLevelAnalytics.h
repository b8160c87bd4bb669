// The default level analytics: the start of a level with its number, and its end (won or
// failed) for the level last started.
#pragma once

namespace Framework {

/// Records "level_start", "level_complete" and "level_fail" events, each with the level
/// number ("level"; 0 when no start was reported) and, for the ends, the seconds of game
/// time since the start ("duration").
class DefaultLevelAnalytics {
 public:
  static void LevelStarted(int levelNumber);
  static void LevelCompleted();
  static void LevelFailed();
  /// The number given to the last LevelStarted (0 before any).
  static int currentLevel() { return _level; }

 private:
  static void Ended(const char* name);
  static inline int _level = 0;
  static inline double _startTime = 0.0;
};

}  // namespace Framework
