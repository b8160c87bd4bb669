// The bot's throw planner on small grids: it takes everything, never walks into a lost
// fight, and says so when nothing can be done.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ThrowPlanner.h"

namespace app {
namespace {

constexpr glm::ivec2 kRight{1, 0}, kLeft{-1, 0}, kUp{0, 1};

PlannerBoard Board(glm::ivec2 size, std::vector<glm::ivec2> group, int level,
                   std::vector<PlannerBoard::Loose> tiles) {
  PlannerBoard b;
  b.size = size;
  b.group = std::move(group);
  b.groupLevel = level;
  b.tiles = std::move(tiles);
  return b;
}

PlannerBoard WithWalls(PlannerBoard b, std::vector<glm::ivec2> walls) {
  b.walls = std::move(walls);
  return b;
}

struct Case {
  const char* what;
  PlannerBoard board;
  std::optional<glm::ivec2> expected;
};

TEST(ThrowPlanner, ChoosesTheFirstThrowOfASafePlan) {
  const std::vector<Case> cases = {
      {"a neutral straight ahead", Board({5, 9}, {{2, 1}}, 1, {{{2, 6}, 1, false}}), kUp},
      {"a weak enemy is a fight won", Board({5, 9}, {{2, 1}}, 3, {{{2, 6}, 3, true}}), kUp},
      // The strong enemy sits on the straight way; the neutral by the left wall comes
      // first, and then the enemy is beaten from the side.
      {"round a strong enemy", Board({5, 9}, {{2, 1}}, 1, {{{2, 4}, 2, true}, {{0, 4}, 1, false}}), kLeft},
      {"a tile no slide can line up with", Board({5, 9}, {{2, 1}}, 1, {{{2, 6}, 2, true}, {{0, 4}, 1, false}}),
       std::nullopt},
      {"nothing can be reached", Board({5, 9}, {{2, 1}}, 1, {{{1, 5}, 1, false}}), std::nullopt},
      {"only a lost fight is left", Board({5, 9}, {{2, 1}}, 1, {{{2, 6}, 5, true}}), std::nullopt},
      // Three columns: the right neutral (level 2) is needed before the enemy (level 3).
      {"gather level before the fight", Board({3, 9}, {{1, 0}}, 1, {{{1, 8}, 3, true}, {{2, 2}, 2, false}}), kRight},
      // Up first: the block stops the slide in the neutral's row, which the right throw then sweeps.
      {"a wall block as a stop", WithWalls(Board({5, 9}, {{2, 1}}, 1, {{{3, 5}, 1, false}}), {{2, 6}}), kUp},
      {"no block, no stop", Board({5, 9}, {{2, 1}}, 1, {{{3, 5}, 1, false}}), std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<glm::ivec2> got = FirstThrow(c.board);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
    if (got) {
      EXPECT_EQ(*got, *c.expected) << c.what;
    }
  }
}

// Playing the plan out on the same model ends with every tile taken and no lost fight.
TEST(ThrowPlanner, FollowingThePlanTakesEveryTile) {
  PlannerBoard b = Board({7, 11}, {{3, 1}}, 1,
                         {{{0, 1}, 1, false}, {{6, 1}, 1, false}, {{0, 9}, 2, false}, {{6, 9}, 4, true}, {{3, 9}, 1, false}});
  for (int turn = 0; turn < 20 && !b.tiles.empty(); ++turn) {
    const std::optional<glm::ivec2> step = FirstThrow(b);
    ASSERT_TRUE(step) << "turn " << turn;
    // Slide as the model does; check no strong enemy lies ahead.
    for (const auto& t : b.tiles) {
      if (!t.enemy || t.level <= b.groupLevel) continue;
      for (glm::ivec2 g : b.group) {
        const glm::ivec2 d = t.cell - g;
        const bool ahead = step->x != 0 ? (d.y == 0 && d.x * step->x > 0) : (d.x == 0 && d.y * step->y > 0);
        EXPECT_FALSE(ahead) << "turn " << turn << " throws towards a lost fight";
      }
    }
    bool stop = false;
    while (!stop) {
      std::vector<size_t> hit;
      for (glm::ivec2 g : b.group) {
        const glm::ivec2 n = g + *step;
        if (n.x < 0 || n.y < 0 || n.x >= b.size.x || n.y >= b.size.y) stop = true;
        for (size_t i = 0; i < b.tiles.size(); ++i) {
          if (b.tiles[i].cell == n) hit.push_back(i);
        }
      }
      if (stop) break;
      if (!hit.empty()) {
        for (auto it = hit.rbegin(); it != hit.rend(); ++it) {
          b.group.push_back(b.tiles[*it].cell);
          b.groupLevel += b.tiles[*it].level;
          b.tiles.erase(b.tiles.begin() + static_cast<long>(*it));
        }
        break;
      }
      for (glm::ivec2& g : b.group) g += *step;
    }
  }
  EXPECT_TRUE(b.tiles.empty());
  EXPECT_EQ(b.groupLevel, 10);
}

}  // namespace
}  // namespace app
