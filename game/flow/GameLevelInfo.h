// The game's level entry: a level of the catalogue as the game flow's level collections
// hold it, with the coins that winning it grants.
#pragma once

#include <string>

#include "framework/levels/LevelEntry.h"

class GameLevelInfo : public Framework::LevelEntry {
 public:
  GameLevelInfo() = default;
  /// `reward` also goes to the framework entry's coinsReward, so both read the same.
  GameLevelInfo(std::string entryName, int buildIndex, int reward)
      : LevelEntry(std::move(entryName), buildIndex, reward), m_coinsReward(reward) {}

  int m_coinsReward = 0;  ///< coins granted for winning this level

  int CoinsReward() const { return m_coinsReward; }
};
