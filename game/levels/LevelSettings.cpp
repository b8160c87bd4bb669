/*
 * Turns the saved level number into a catalogue entry. CheckHasLevels has to run first, since it
 * fixes the mode that CurrentEntry branches on: step mode goes through Walk, the other modes take
 * a wrapped index into the plain list. The level, type and position lookups build on that entry.
 * No result is cached, so a changed save shows up at the next call.
 */
#include "game/levels/LevelSettings.h"

#include "game/levels/SaveManager.h"

namespace Tarnkit {

using PT = LevelSettings::LevelProgressionType;

int LevelSettings::CurrentSavedLevel() { return SaveManager::saveContainer.progression.level; }

bool LevelSettings::CheckHasLevels() {
  const PT s = levelProgressionTypeOnStartScreen;
  const PT g = levelProgressionTypeOnGameplay;
  // Step on either screen wins over whatever the other one says; after that the start screen's
  // choice goes before gameplay's, and Bar is the fallback when both are None. The mode is stored
  // even when the result is false.
  if (s == PT::Step || g == PT::Step) {
    levelProgressionType = PT::Step;
    return !worldLevels.empty() && !worldLevels.front().subLevels.empty();
  }
  if (s != PT::None) {
    levelProgressionType = s;
    return s == PT::Bar && !simpleLevels.empty();
  }
  if (g != PT::None) {
    levelProgressionType = g;
    return g == PT::Bar && !simpleLevels.empty();
  }
  levelProgressionType = PT::Bar;
  return !simpleLevels.empty();
}

LevelSettings::WorldPlace LevelSettings::Walk() const {
  if (worldLevels.empty()) return {1, 0, 0};
  size_t total = 0;
  for (const WorldLevel& w : worldLevels) total += w.subLevels.size();
  // Worlds without any step would make the walk endless: treat it as the first place.
  if (total == 0) return {1, 0, 0};
  const int n = CurrentSavedLevel() - 1;
  // Whole laps through every world only add to the world number.
  const long long laps = n > 0 ? n / static_cast<long long>(total) : 0;
  // With worlds of 3 and 2 steps and saved level 9, n is 8 and the total 5: one lap makes number 3
  // and leaves a at 3. The first world uses up those 3, so the result is number 4, index 1, step
  // 0.
  long long a = n > 0 ? n % static_cast<long long>(total) : n;
  int number = 1 + static_cast<int>(laps * static_cast<long long>(worldLevels.size()));
  size_t index = 0;
  while (true) {
    const long long steps = static_cast<long long>(worldLevels[index].subLevels.size());
    // A world without steps is passed over here but still counts in the world number. A saved
    // level below 1 leaves a negative, which stops at the first world and is held at step 0.
    if (a - steps < 0) {
      const int step = a < 0 ? 0 : static_cast<int>(a);
      return {number, static_cast<int>(index), step};
    }
    a -= steps;
    index = (index + 1) % worldLevels.size();
    ++number;
  }
}

int LevelSettings::GetCurrentWorldNumber() const { return Walk().number; }
int LevelSettings::GetCurrentWorldIndex() const { return Walk().index; }
int LevelSettings::GetCurrentStepLevelWorldIndex() const { return Walk().step; }

const LevelSettings::SubLevel* LevelSettings::CurrentEntry() const {
  if (levelProgressionType == PT::Step) {
    const WorldPlace p = Walk();
    if (worldLevels.empty()) return nullptr;
    const auto& steps = worldLevels[static_cast<size_t>(p.index)].subLevels;
    // Walk can still name an empty world: when no world has steps, or when the saved level is
    // below 1 and the first world is empty.
    if (steps.empty()) return nullptr;
    return &steps[static_cast<size_t>(p.step)];
  }
  if (simpleLevels.empty()) return nullptr;
  const long long n = CurrentSavedLevel() - 1;
  const long long c = static_cast<long long>(simpleLevels.size());
  // The second modulo keeps the index in range for saved levels below 1, where % gives a negative
  // remainder. With 4 levels, saved level 6 gives index 1, and saved level 0 gives -1, then 3, the
  // last entry.
  const long long i = ((n % c) + c) % c;
  return &simpleLevels[static_cast<size_t>(i)];
}

std::vector<LevelSettings::SubLevel> LevelSettings::PlayOrder() const {
  if (levelProgressionType != PT::Step) return simpleLevels;
  std::vector<SubLevel> out;
  for (const WorldLevel& w : worldLevels) out.insert(out.end(), w.subLevels.begin(), w.subLevels.end());
  return out;
}

int LevelSettings::GetCurrentLevelPosition() const {
  const SubLevel* e = CurrentEntry();
  if (!e) return 0;
  if (levelProgressionType != PT::Step) return static_cast<int>(e - simpleLevels.data());
  int position = 0;
  for (const WorldLevel& w : worldLevels) {
    // The entry is found by its address, which works because CurrentEntry points into these very
    // vectors and not into a copy such as PlayOrder returns. The steps of the worlds before it are
    // added to its offset.
    if (!w.subLevels.empty() && e >= w.subLevels.data() && e < w.subLevels.data() + w.subLevels.size()) {
      return position + static_cast<int>(e - w.subLevels.data());
    }
    position += static_cast<int>(w.subLevels.size());
  }
  return 0;
}

const engine::ObjectTemplate* LevelSettings::GetLevel() const {
  const SubLevel* e = CurrentEntry();
  return e ? e->level : nullptr;
}

LevelSettings::LevelType LevelSettings::GetCurrentLevelType() const {
  const SubLevel* e = CurrentEntry();
  return e ? e->levelType : LevelType::Normal;
}

LevelSettings::LevelType LevelSettings::GetLevelTypeOnStepLevel(int i) const {
  if (levelProgressionType != PT::Step) return GetCurrentLevelType();
  if (worldLevels.empty()) return LevelType::Normal;
  const auto& steps = worldLevels[static_cast<size_t>(Walk().index)].subLevels;
  // The index counts within the current world only, so a step beyond that world's end reads as
  // Normal.
  if (i < 0 || static_cast<size_t>(i) >= steps.size()) return LevelType::Normal;
  return steps[static_cast<size_t>(i)].levelType;
}

}  // namespace Tarnkit
