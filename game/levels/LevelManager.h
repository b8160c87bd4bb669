// The hub of a level: the registry of tiles still to capture, win and loss, the saved level
// number, the result transition of the state machine and the creation of the level object.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "framework/values/Values.h"
#include "game/levels/LevelSettings.h"

namespace Framework {
class StateMachine;
struct State;
}  // namespace Framework

class Tile;

namespace Tarnkit {

class Level;
class UnplayableLevel;

/// One per gameplay scene, reached through Instance.
class LevelManager : public engine::Behaviour {
 public:
  /// What the headless runner prints per level.
  struct LevelStats {
    int tilesCaptured = 0;     ///< captures reported through CheckWin
    int fightsWon = 0;         ///< RecordFight(true) calls
    int fightsLost = 0;        ///< RecordFight(false) calls
    int64_t startFrame = -1;   ///< frame of the manager's first frame
    int64_t endFrame = -1;     ///< frame of the first Win or Lose; -1 while playing
    bool won = false;          ///< the first result was a win
    bool skipped = false;      ///< the level could not be played and the player went on
    int64_t coinsRewarded = 0; ///< coins the win credited to the record (the catalogue's reward)
    bool ended() const { return endFrame >= 0; }
    /// Frames from the first frame to the result (to now while playing).
    int64_t frames() const;
  };

  static inline LevelManager* Instance = nullptr;  ///< the live manager, set on creation

  LevelSettings* levelSettings = nullptr;
  engine::Transform* gameContainer = nullptr;  ///< parent of the current level object
  /// The level object in play; weak, so it reads empty once the level has gone (a
  /// catalogue entry without a template leaves none after the old level is destroyed).
  engine::Ref<Level> currentLevelInstance;
  int currentWorldNumber = 0;
  int currentWorldIndex = 0;
  int currentStepLevelWorldIndex = 0;
  Framework::IntValue* _levelIndex = nullptr;  ///< receives the saved level on the first frame
  Framework::StateMachine* _sm = nullptr;      ///< driven by the result transition
  Framework::State* _fail = nullptr;
  Framework::State* _win = nullptr;

  /// Raised by Win (true) and Lose (false), for the first result of the level only.
  engine::Event<bool> levelEnded;
  /// Raised by OnGameStart: play has begun.
  engine::Event<> gameStarted;

  void Awake() override;
  /// Publishes the saved level, allows movement, creates the current level.
  void Start() override;
  void OnDestroy() override;

  /// Registers a tile (once).
  void AddTile(Tile* toadd);
  /// Unregisters `remove` (a capture) and wins when the registry is empty.
  void CheckWin(Tile* remove);
  /// As CheckWin; with `mayWin` false an emptied registry does not win (the tile a lost
  /// fight swallows: the loss follows, and a loss never advances the saved level).
  void CheckWin(Tile* remove, bool mayWin);
  /// Level won: analytics, movement off, win state in 1 s; the level's coin reward (first
  /// result only) and the next level number go into the record in one forced save, now.
  void Win();
  /// The catalogue's coin reward of the level being played (0 without a catalogue).
  int64_t CurrentReward() const;
  /// Level lost: analytics, movement off, lose state in 1 s.
  void Lose();
  /// Reports the start of a level to the analytics and to gameStarted.
  void OnGameStart();
  /// Advances the saved level number and saves at once.
  void ProgressToNextLevel();
  /// For a level that cannot be played (an UnplayableLevel on the current level): ends it
  /// as passed over — no win, no reward — and advances the saved level number so the next
  /// loading plays the next place. False, doing nothing, for any other level or after the
  /// level has ended.
  bool SkipLevel();
  /// The current level's stand-in when it cannot be played, else null.
  UnplayableLevel* CurrentUnplayable() const;
  /// Works out the world numbers (step progression) and creates the current level.
  void CreateCurrentLevel(bool isVictory);
  LevelSettings::LevelType GetLevelTypeOnStepLevel(int _i) const;
  LevelSettings::LevelType GetCurrentLevelType() const;

  /// Counts a finished fight for the level's statistics (the combat code calls it).
  void RecordFight(bool won);
  const LevelStats& stats() const { return _stats; }
  /// Registered tiles still alive.
  int registeredTileCount() const;
  bool IsRegistered(const Tile* tile) const;
  /// The registered tiles, in no fixed order (a leaving one's place is taken by the last).
  const std::vector<engine::Ref<Tile>>& registeredTiles() const { return _tiles; }
  /// Drops a tile from the registry without counting a capture (a tile being destroyed).
  void Forget(const Tile* tile);

 protected:
  /// On a victory, ProgressToNextLevel(); otherwise nothing.
  void OnGameEnd(bool isVictory);
  /// Destroys everything under gameContainer at once, last child first.
  void DestroyPastLevel();

 private:
  engine::Routine ResultTransition(float f, Framework::State* state);
  void EndLevel(bool won);
  void CreditReward();

  void Unlist(const Tile* tile);
  std::vector<engine::Ref<Tile>> _tiles;  // weak: a level may go while tiles are registered
  std::unordered_map<const Tile*, size_t> _tileIndex;  // place of each tile in _tiles
  LevelStats _stats;
  // The level CurrentUnplayable() last looked at, and what it found there: the flow asks
  // every frame, and a level is made playable or not once, by its template.
  mutable engine::Ref<Level> _unplayableOf;
  mutable engine::Ref<UnplayableLevel> _unplayable;
};

}  // namespace Tarnkit
