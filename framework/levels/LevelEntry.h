// A level entry: one element of a level collection, naming the scene that plays it and
// what winning it is worth. Games derive their own entries (with a virtual destructor
// here, a loading manager's current level can be cast back to the game's type).
#pragma once

#include <string>

namespace Framework {

struct LevelEntry {
  LevelEntry() = default;
  explicit LevelEntry(std::string entryName, int buildIndex = 1, int reward = 0)
      : name(std::move(entryName)), sceneBuildIndex(buildIndex), coinsReward(reward) {}
  virtual ~LevelEntry() = default;

  std::string name;         ///< for traces and tools
  int sceneBuildIndex = 1;  ///< the engine scene that plays the level (1: gameplay)
  int coinsReward = 0;      ///< coins granted for winning it
};

}  // namespace Framework
