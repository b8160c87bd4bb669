/*
 * Checks how a saved level number is turned into a catalogue entry, for a plain list and for
 * worlds made of steps. The number lives in the save manager's static record, so each test sets it
 * first and then asks the settings. CheckHasLevels settles which of the two ways applies and is
 * called before GetLevel. Both ways start again from the beginning when the number runs past the
 * last entry.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/levels/LevelSettings.h"
#include "game/levels/SaveManager.h"

using Tarnkit::LevelSettings;
using PT = LevelSettings::LevelProgressionType;
using LT = LevelSettings::LevelType;

namespace {

// Distinct templates so a lookup can be told by identity.
std::vector<engine::ObjectTemplate> gTemplates(32);

// Templates are handed out in one run across the worlds: for {3, 4} the second world starts at
// gTemplates[3]. The last step of each world is its boss, and a count of 0 makes an empty world.
LevelSettings Worlds(std::vector<int> stepsPerWorld) {
  LevelSettings s;
  s.levelProgressionTypeOnGameplay = PT::Step;
  size_t t = 0;
  for (int steps : stepsPerWorld) {
    LevelSettings::WorldLevel w;
    for (int i = 0; i < steps; ++i) w.subLevels.push_back({&gTemplates[t++], i == steps - 1 ? LT::Boss : LT::Normal});
    s.worldLevels.push_back(w);
  }
  return s;
}

void SetLevel(int level) { Tarnkit::SaveManager::saveContainer.progression.level = level; }

}  // namespace

TEST(LevelSettings, PlainLevelsRepeatFromTheStart) {
  LevelSettings s;
  for (int i = 0; i < 3; ++i) s.simpleLevels.push_back({&gTemplates[i], i == 1 ? LT::Bonus : LT::Normal});
  ASSERT_TRUE(s.CheckHasLevels());
  EXPECT_EQ(s.levelProgressionType, PT::Bar);
  // The entry is level - 1 wrapped into 0 to 2: level 4 gives 3, which wraps to 0. Numbers below 1
  // wrap as well, so 0 gives -1 and ends at 2.
  const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 0}, {7, 0}, {0, 2}, {-5, 0}};
  for (auto [level, entry] : cases) {
    SetLevel(level);
    EXPECT_EQ(s.GetLevel(), &gTemplates[static_cast<size_t>(entry)]) << "level " << level;
  }
  SetLevel(2);
  EXPECT_EQ(s.GetCurrentLevelType(), LT::Bonus);
  EXPECT_EQ(s.GetLevelTypeOnStepLevel(5), LT::Bonus) << "plain levels ignore the step";
}

TEST(LevelSettings, WorldWalksAgree) {
  struct Case {
    std::vector<int> worlds;
    int level, number, index, step;
  };
  // The number goes on rising when the worlds repeat, while the index returns to 0: with {3, 4},
  // level 8 is world number 3, index 0. An empty world has no steps but still counts, so {3, 0, 2}
  // puts level 4 in world number 3. With no steps at all, the results stay at the first world.
  const Case cases[] = {
      {{3, 4}, 1, 1, 0, 0}, {{3, 4}, 3, 1, 0, 2}, {{3, 4}, 4, 2, 1, 0}, {{3, 4}, 7, 2, 1, 3},
      {{3, 4}, 8, 3, 0, 0}, {{3, 4}, 9, 3, 0, 1}, {{3, 0, 2}, 4, 3, 2, 0}, {{3, 0, 2}, 6, 4, 0, 0},
      {{2}, 5, 3, 0, 0},    {{}, 5, 1, 0, 0},     {{0, 0}, 3, 1, 0, 0},
  };
  for (const Case& c : cases) {
    LevelSettings s = Worlds(c.worlds);
    SetLevel(c.level);
    EXPECT_EQ(s.GetCurrentWorldNumber(), c.number) << "level " << c.level;
    EXPECT_EQ(s.GetCurrentWorldIndex(), c.index) << "level " << c.level;
    EXPECT_EQ(s.GetCurrentStepLevelWorldIndex(), c.step) << "level " << c.level;
  }
}

TEST(LevelSettings, StepLookupsUseTheCurrentWorld) {
  LevelSettings s = Worlds({3, 4});
  ASSERT_TRUE(s.CheckHasLevels());
  SetLevel(7);  // world index 1, step 3: its boss
  EXPECT_EQ(s.GetLevel(), &gTemplates[6]);
  EXPECT_EQ(s.GetCurrentLevelType(), LT::Boss);
  EXPECT_EQ(s.GetLevelTypeOnStepLevel(0), LT::Normal);
  EXPECT_EQ(s.GetLevelTypeOnStepLevel(3), LT::Boss);
}

TEST(LevelSettings, CheckResolvesTheWayOfChoosing) {
  struct Case {
    PT start, gameplay;
    bool plain, worlds, firstWorldEmpty;
    PT resolved;
    bool has;
  };
  // The gameplay setting comes first, then the start screen's, then Bar. Only the chosen way's
  // levels count: worlds do not help Bar, and Step needs a first world with steps.
  const Case cases[] = {
      {PT::Bar, PT::Step, true, true, false, PT::Step, true},
      {PT::None, PT::None, true, false, false, PT::Bar, true},
      {PT::None, PT::None, false, true, false, PT::Bar, false},
      {PT::Bar, PT::None, true, false, false, PT::Bar, true},
      {PT::None, PT::Bar, false, false, false, PT::Bar, false},
      {PT::Step, PT::None, false, true, true, PT::Step, false},
  };
  for (const Case& c : cases) {
    LevelSettings s = c.worlds ? Worlds(c.firstWorldEmpty ? std::vector<int>{0, 3} : std::vector<int>{2}) : LevelSettings{};
    s.levelProgressionTypeOnStartScreen = c.start;
    s.levelProgressionTypeOnGameplay = c.gameplay;
    if (c.plain) s.simpleLevels.push_back({&gTemplates[20], LT::Normal});
    EXPECT_EQ(s.CheckHasLevels(), c.has);
    EXPECT_EQ(s.levelProgressionType, c.resolved);
  }
}

TEST(LevelSettings, TheCurrentLevelsPositionCountsThroughThePlayOrder) {
  LevelSettings worlds = Worlds({2, 3});
  ASSERT_TRUE(worlds.CheckHasLevels());
  ASSERT_EQ(worlds.PlayOrder().size(), 5u);
  LevelSettings plain;
  for (int i = 0; i < 3; ++i) plain.simpleLevels.push_back({&gTemplates[i]});
  ASSERT_TRUE(plain.CheckHasLevels());
  struct Case {
    LevelSettings* settings;
    int level;
    int position;
  };
  // Five steps in all, so level 9 is position (9 - 1) % 5 = 3.
  const Case cases[] = {{&worlds, 1, 0}, {&worlds, 3, 2}, {&worlds, 5, 4}, {&worlds, 6, 0}, {&worlds, 9, 3},
                        {&plain, 1, 0},  {&plain, 3, 2},  {&plain, 4, 0},  {&plain, 0, 2}};
  for (const Case& c : cases) {
    SetLevel(c.level);
    const int position = c.settings->GetCurrentLevelPosition();
    EXPECT_EQ(position, c.position) << "level " << c.level;
    // The play order's entry there is the very level the manager would create.
    EXPECT_EQ(c.settings->PlayOrder()[static_cast<size_t>(position)].level, c.settings->GetLevel()) << c.level;
  }
  // The record is static and outlives this test, so it goes back to level 1.
  SetLevel(1);
}
