// The level catalogue: plain levels, or worlds of step levels, chosen by the saved level.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ObjectTemplate.h"

namespace engine {
class Image2D;
}

namespace Tarnkit {

class LevelSettings {
 public:
  enum class LevelProgressionType { None = 0, Bar = 1, Step = 2 };
  enum class LevelType { Normal = 0, Bonus = 1, Boss = 2 };

  struct SubLevel {
    const engine::ObjectTemplate* level = nullptr;  ///< its root carries a Level
    LevelType levelType = LevelType::Normal;
    int coinsReward = 0;  ///< coins for winning it (the catalogue's value)
  };
  struct WorldLevel {
    std::vector<SubLevel> subLevels;
  };

  int forceLevel = -1;  ///< debugging aid; nothing reads it
  LevelProgressionType levelProgressionTypeOnStartScreen = LevelProgressionType::None;
  LevelProgressionType levelProgressionTypeOnGameplay = LevelProgressionType::None;
  /// The resolved way of choosing levels; rewritten by every CheckHasLevels.
  LevelProgressionType levelProgressionType = LevelProgressionType::None;
  bool hasChangingBackgrounds = false;
  std::vector<SubLevel> simpleLevels;
  std::vector<WorldLevel> worldLevels;
  std::vector<const engine::Image2D*> worldEnvironmentSprites;

  /// Resolves levelProgressionType; true when there is a level to play that way.
  bool CheckHasLevels();
  /// The template of the current level (call only after CheckHasLevels returned true).
  const engine::ObjectTemplate* GetLevel() const;
  int GetCurrentWorldNumber() const;         ///< 1-based, counting on through repeats
  int GetCurrentWorldIndex() const;          ///< 0-based index into worldLevels
  int GetCurrentStepLevelWorldIndex() const;  ///< 0-based step within its world
  LevelType GetLevelTypeOnStepLevel(int i) const;
  LevelType GetCurrentLevelType() const;

  /// The entries of the resolved way, in play order: the plain levels, or every world's
  /// steps one world after another (call after CheckHasLevels).
  std::vector<SubLevel> PlayOrder() const;
  /// The place of the current level in PlayOrder() (0 when there is none). The game flow's
  /// level collection follows PlayOrder, so this is where the saved level sits in it.
  int GetCurrentLevelPosition() const;

  /// The saved level number the lookups read (SaveManager's record unless set for tests).
  static int CurrentSavedLevel();

 private:
  struct WorldPlace {
    int number;
    int index;
    int step;
  };
  WorldPlace Walk() const;
  const SubLevel* CurrentEntry() const;
};

}  // namespace Tarnkit
