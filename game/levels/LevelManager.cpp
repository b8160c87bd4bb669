/*
 * Runs a level from its creation to its result. Start publishes the saved level number and builds
 * the level object; tiles join the registry through AddTile and leave it through CheckWin when
 * captured or Forget when destroyed, and a capture that empties it leads to Win. Win and Lose both
 * stop movement, start a one-second wait before the state change and call EndLevel, which keeps
 * only the first result. The end frame is the shared mark that the level is over: it guards the
 * reward, the levelEnded event and SkipLevel.
 */
#include "game/levels/LevelManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/time/Time.h"
#include "framework/analytics/DefaultLevelAnalytics.h"
#include "framework/states/StateMachine.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/levels/AnalyticsManager.h"
#include "game/levels/Level.h"
#include "game/levels/SaveManager.h"
#include "game/levels/UnplayableLevel.h"
#include "game/shared/Saturating.h"

namespace Tarnkit {

namespace {

// The next level is saved at once: it is progress.
void AdvanceSavedLevel() {
  int32_t& level = SaveManager::saveContainer.progression.level;
  // Stays at the int32 maximum instead of wrapping to a negative level.
  level = SaturatingAdd<int32_t>(level, 1);
  SaveManager::Save(true);
}

}  // namespace

int64_t LevelManager::LevelStats::frames() const {
  // startFrame is -1 until Start has run, and counting from it would give a meaningless number.
  if (startFrame < 0) return 0;
  return (ended() ? endFrame : engine::Time::frameCount()) - startFrame;
}

void LevelManager::Awake() { Instance = this; }

void LevelManager::OnDestroy() {
  // Another manager may have taken Instance since this one woke, so only the manager's own
  // registration is cleared.
  if (Instance == this) Instance = nullptr;
}

void LevelManager::Start() {
  _stats.startFrame = engine::Time::frameCount();
  if (_levelIndex) _levelIndex->SetValue(SaveManager::saveContainer.progression.level);
  // The flag is static and Win, Lose and SkipLevel leave it false, so each new level has to switch
  // movement on again.
  PlayerTileGroup::_canMove = true;
  CreateCurrentLevel(false);
}

void LevelManager::AddTile(Tile* toadd) {
  if (!toadd || IsRegistered(toadd)) return;
  // The index is stored before the tile is appended, while size() still equals the place the tile
  // will get.
  _tileIndex.emplace(toadd, _tiles.size());
  _tiles.emplace_back(toadd);
}

bool LevelManager::IsRegistered(const Tile* tile) const { return tile && _tileIndex.count(tile) > 0; }

int LevelManager::registeredTileCount() const { return static_cast<int>(_tiles.size()); }

void LevelManager::Unlist(const Tile* tile) {
  auto it = _tileIndex.find(tile);
  if (it == _tileIndex.end()) return;
  // The order of the registry means nothing: the last entry fills the gap.
  const size_t at = it->second;
  _tileIndex.erase(it);
  // With A, B, C registered and A leaving, C moves to place 0 and its index is rewritten before
  // the tail is popped. When the leaving tile is the last one there is no gap, and the move is
  // skipped.
  if (at + 1 != _tiles.size()) {
    _tiles[at] = std::move(_tiles.back());
    _tileIndex[_tiles[at].get()] = at;
  }
  _tiles.pop_back();
}

void LevelManager::Forget(const Tile* tile) { Unlist(tile); }

void LevelManager::CheckWin(Tile* remove) { CheckWin(remove, true); }

void LevelManager::CheckWin(Tile* remove, bool mayWin) {
  // A null `remove` counts no capture, but the registry is still tested for a win below.
  if (remove) ++_stats.tilesCaptured;
  Unlist(remove);
  // Tiles destroyed uncaptured have left already (Forget), so they never hold the win back.
  if (_tiles.empty() && mayWin) Win();
}

void LevelManager::Win() {
  Framework::DefaultLevelAnalytics::LevelCompleted();
  PlayerTileGroup::_canMove = false;
  StartCoroutine(ResultTransition(1.0f, _win));
  // The reward and the next level go into the record together and are saved at once, a
  // second before the win state: a quit in that second keeps both. The level's first
  // result is the only one paid.
  if (!_stats.ended()) CreditReward();
  ProgressToNextLevel();
  EndLevel(true);
}

int64_t LevelManager::CurrentReward() const {
  if (!levelSettings) return 0;
  const std::vector<LevelSettings::SubLevel> order = levelSettings->PlayOrder();
  const int at = levelSettings->GetCurrentLevelPosition();
  // A position outside the play order pays nothing, and a negative reward counts as 0, so a win
  // cannot take coins away.
  if (at < 0 || static_cast<size_t>(at) >= order.size()) return 0;
  return std::max(order[static_cast<size_t>(at)].coinsReward, 0);
}

void LevelManager::CreditReward() {
  _stats.coinsRewarded = CurrentReward();
  int64_t& coins = SaveManager::saveContainer.progression.coins;
  coins = AddCoinsSaturated(coins, _stats.coinsRewarded);
}

void LevelManager::Lose() {
  Framework::DefaultLevelAnalytics::LevelFailed();
  PlayerTileGroup::_canMove = false;
  StartCoroutine(ResultTransition(1.0f, _fail));
  EndLevel(false);
}

void LevelManager::EndLevel(bool won) {
  // The first result ends the level; a later one (a loss that also captured the last
  // tile) keeps its effects but is not a second end.
  if (_stats.ended()) return;
  // ended() is true from here on, so a listener of levelEnded already sees the final frame and
  // result in stats().
  _stats.endFrame = engine::Time::frameCount();
  _stats.won = won;
  levelEnded.Invoke(won);
}

engine::Routine LevelManager::ResultTransition(float f, Framework::State* state) {
  co_await engine::WaitForSeconds{f};
  // Tested after the wait, so a missing state machine or state is reported when the transition is
  // due, not when the level ends.
  if (!_sm || !state) {
    std::fprintf(stderr, "LevelManager: no state machine or result state set; the result state is not entered\n");
    co_return;
  }
  _sm->StartTransition(state);
}

void LevelManager::OnGameStart() {
  Framework::DefaultLevelAnalytics::LevelStarted(SaveManager::saveContainer.progression.level);
  gameStarted.Invoke();
}

void LevelManager::OnGameEnd(bool isVictory) {
  if (isVictory) ProgressToNextLevel();
}

void LevelManager::ProgressToNextLevel() {
  Analytics::AnalyticsManager::LevelProgressionEvent(Analytics::ProgressionStatus::Complete);
  AdvanceSavedLevel();
}

UnplayableLevel* LevelManager::CurrentUnplayable() const {
  Level* level = currentLevelInstance.get();
  if (!level) return nullptr;
  // The component is searched for once per level object. A null result is remembered too, so a
  // playable level is not searched again on later calls.
  if (_unplayableOf.get() != level) {
    _unplayableOf = currentLevelInstance;
    _unplayable = level->gameObject()->GetComponent<UnplayableLevel>();
  }
  return _unplayable.get();
}

bool LevelManager::SkipLevel() {
  if (_stats.ended() || !CurrentUnplayable()) return false;
  PlayerTileGroup::_canMove = false;
  // The end frame is set here and not through EndLevel, so levelEnded is not raised and won stays
  // false. A Win arriving later finds the level ended and pays no reward.
  _stats.endFrame = engine::Time::frameCount();
  _stats.skipped = true;
  AdvanceSavedLevel();
  return true;
}

void LevelManager::RecordFight(bool won) { ++(won ? _stats.fightsWon : _stats.fightsLost); }

void LevelManager::CreateCurrentLevel(bool) {
  if (!levelSettings) {
    std::fprintf(stderr, "LevelManager: no levelSettings set; no level is created\n");
    return;
  }
  // As the previous check (or the asset) left the type, before this check rewrites it.
  if (levelSettings->levelProgressionType == LevelSettings::LevelProgressionType::Step) {
    currentWorldNumber = levelSettings->GetCurrentWorldNumber();
    currentWorldIndex = levelSettings->GetCurrentWorldIndex();
    currentStepLevelWorldIndex = levelSettings->GetCurrentStepLevelWorldIndex();
  }
  // Returns before anything is destroyed, so without levels in the catalogue the existing level
  // object stays.
  if (!levelSettings->CheckHasLevels()) return;
  DestroyPastLevel();
  // Cleared before the template is looked up, so the early return below leaves no current level.
  currentLevelInstance.Reset();
  const engine::ObjectTemplate* level = levelSettings->GetLevel();
  if (!level) {
    std::fprintf(stderr, "LevelManager: the current catalogue entry has no level template\n");
    return;
  }
  if (!gameContainer) std::fprintf(stderr, "LevelManager: no gameContainer set; the level is made at the root\n");
  engine::GameObject* go = engine::Instantiate(*level, gameContainer);
  currentLevelInstance = go ? go->GetComponent<Level>() : nullptr;
  // The new object stays in the scene even without a Level on its root; only the reference is
  // empty, and CurrentUnplayable then returns null.
  if (!currentLevelInstance) {
    std::fprintf(stderr, "LevelManager: level template '%s' has no Level on its root\n", level->name.c_str());
  }
}

void LevelManager::DestroyPastLevel() {
  if (!gameContainer) return;
  // Each child is gone from the list at once, so walking from the last to the first keeps the
  // remaining indexes valid.
  for (int i = gameContainer->childCount() - 1; i >= 0; --i) {
    engine::DestroyImmediate(gameContainer->GetChild(i)->gameObject());
  }
}

LevelSettings::LevelType LevelManager::GetLevelTypeOnStepLevel(int _i) const {
  // Without settings, both type queries answer Normal, so callers need no null check of their own.
  return levelSettings ? levelSettings->GetLevelTypeOnStepLevel(_i) : LevelSettings::LevelType::Normal;
}

LevelSettings::LevelType LevelManager::GetCurrentLevelType() const {
  return levelSettings ? levelSettings->GetCurrentLevelType() : LevelSettings::LevelType::Normal;
}

}  // namespace Tarnkit
