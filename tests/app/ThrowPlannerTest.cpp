// The bot's throw planner on small grids: it takes everything, never walks into a lost
// fight, and says so when nothing can be done.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ThrowPlanner.h"
#include "tests/app/ThrowPlannerBoards.h"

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

// The planner keeps its last plan for a board met again; a board that differs in any one
// part is planned anew. Each pair differs in one part and has another answer.
TEST(ThrowPlanner, PlansAgainWhenAnyPartOfTheBoardChanges) {
  const PlannerBoard weak = Board({5, 9}, {{2, 1}}, 3, {{{2, 6}, 3, true}});
  PlannerBoard weaker = weak;
  weaker.groupLevel = 2;
  PlannerBoard neutral = Board({5, 9}, {{2, 1}}, 1, {{{2, 6}, 3, false}});
  PlannerBoard enemy = neutral;
  enemy.tiles[0].enemy = true;
  PlannerBoard low = Board({5, 9}, {{2, 1}}, 1, {{{2, 6}, 1, true}});
  PlannerBoard high = low;
  high.tiles[0].level = 2;
  const PlannerBoard open = Board({5, 9}, {{2, 1}}, 1, {{{3, 5}, 1, false}});
  const PlannerBoard blocked = WithWalls(open, {{2, 6}});
  PlannerBoard beside = open;
  beside.group[0] = {3, 1};  // the tile now straight ahead
  const PlannerBoard tall = Board({5, 9}, {{2, 1}}, 1, {{{2, 6}, 1, false}});
  PlannerBoard shorter = tall;
  shorter.size = {5, 6};  // the tile now off the board
  const std::vector<std::pair<const PlannerBoard*, const PlannerBoard*>> pairs = {
      {&weak, &weaker}, {&neutral, &enemy}, {&low, &high}, {&blocked, &open}, {&open, &beside}, {&tall, &shorter}};
  for (const auto& [a, b] : pairs) {
    const std::optional<glm::ivec2> first = FirstThrow(*a);
    const std::optional<glm::ivec2> second = FirstThrow(*b);
    ASSERT_NE(first, second) << "the pair must differ in its answer";
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(FirstThrow(*a), first);
      EXPECT_EQ(FirstThrow(*a), first) << "the same board again";
      EXPECT_EQ(FirstThrow(*b), second);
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

// The planner's model played the plain way: every slide cell by cell, every look-up a
// search of the lists. The planner must choose as this does on any board.
namespace plain {

struct State {
  std::vector<glm::ivec2> group;
  uint64_t taken = 0;
  int level = 0;
  int firstStep = -1;
};

bool Throw(const PlannerBoard& board, const State& s, glm::ivec2 step, State& out) {
  for (size_t i = 0; i < board.tiles.size(); ++i) {
    const PlannerBoard::Loose& t = board.tiles[i];
    if ((s.taken >> i & 1) || !t.enemy || t.level <= s.level) continue;
    for (glm::ivec2 g : s.group) {
      const glm::ivec2 d = t.cell - g;
      if (step.x != 0 ? (d.y == 0 && d.x * step.x > 0) : (d.x == 0 && d.y * step.y > 0)) return false;
    }
  }
  out = s;
  bool moved = false;
  for (;;) {
    bool wall = false;
    std::vector<size_t> bumped;
    for (glm::ivec2 g : out.group) {
      const glm::ivec2 n = g + step;
      if (n.x < 0 || n.y < 0 || n.x >= board.size.x || n.y >= board.size.y) wall = true;
      wall = wall || std::find(board.walls.begin(), board.walls.end(), n) != board.walls.end();
      for (size_t i = 0; i < board.tiles.size(); ++i) {
        if (!(out.taken >> i & 1) && board.tiles[i].cell == n) bumped.push_back(i);
      }
    }
    if (wall) break;
    if (!bumped.empty()) {
      for (size_t i : bumped) {
        if (out.taken >> i & 1) continue;
        out.taken |= uint64_t{1} << i;
        out.level += board.tiles[i].level;
        out.group.push_back(board.tiles[i].cell);
      }
      return true;
    }
    for (glm::ivec2& g : out.group) g += step;
    moved = true;
  }
  return moved;
}

std::optional<glm::ivec2> FirstThrow(const PlannerBoard& board, int maxStates = 40000) {
  constexpr glm::ivec2 kSteps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  if (board.group.empty() || board.tiles.empty() || board.tiles.size() > 64) return std::nullopt;
  const uint64_t all = board.tiles.size() == 64 ? ~uint64_t{0} : (uint64_t{1} << board.tiles.size()) - 1;
  auto key = [](const State& s) {
    std::vector<int> cells;
    for (glm::ivec2 c : s.group) cells.push_back(c.x * 1024 + c.y);
    std::sort(cells.begin(), cells.end());
    return std::make_pair(cells, s.taken);
  };
  State start{board.group, 0, board.groupLevel, -1};
  std::set<std::pair<std::vector<int>, uint64_t>> seen{key(start)};
  std::deque<State> open{start};
  while (!open.empty() && static_cast<int>(seen.size()) < maxStates) {
    const State s = open.front();
    open.pop_front();
    for (int k = 0; k < 4; ++k) {
      State next;
      if (!Throw(board, s, kSteps[k], next)) continue;
      next.firstStep = s.firstStep >= 0 ? s.firstStep : k;
      if (next.taken == all) return kSteps[next.firstStep];
      if (seen.insert(key(next)).second) open.push_back(next);
    }
  }
  return std::nullopt;
}

}  // namespace plain

// Crowded random boards: groups of several cells, wall blocks (some on tiles, some
// outside), tiles side by side and on one cell, strong and weak enemies, small state caps.
int Pick(std::mt19937& random, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

PlannerBoard RandomBoard(std::mt19937& random) {
  auto pick = [&](int lo, int hi) { return Pick(random, lo, hi); };
  PlannerBoard b;
  b.size = {pick(1, 9), pick(1, 11)};
  auto inside = [&] { return glm::ivec2(pick(0, b.size.x - 1), pick(0, b.size.y - 1)); };
  auto cell = [&] { return pick(0, 9) == 0 ? glm::ivec2(pick(-1, b.size.x), pick(-1, b.size.y)) : inside(); };
  b.group.push_back(inside());
  for (int i = pick(0, 3); i > 0; --i) b.group.push_back(b.group.back() + (pick(0, 1) ? glm::ivec2(1, 0) : glm::ivec2(0, 1)));
  b.groupLevel = pick(1, 4);
  for (int i = pick(1, 9); i > 0; --i) b.tiles.push_back({cell(), pick(1, 5), pick(0, 2) == 0});
  for (int i = pick(0, 4); i > 0; --i) b.walls.push_back(cell());
  return b;
}

// Plans `rounds` boards made by `make` with both planners, each at the bot's cap or, one in
// four, at a small cap of up to `smallCap` boards; stops at the first board they differ on.
// Returns how many boards had a plan.
template <class Make>
int PlannedAsTheModel(Make make, uint32_t seed, int rounds, int smallCap) {
  std::mt19937 random(seed);
  int planned = 0;
  for (int round = 0; round < rounds; ++round) {
    const PlannerBoard b = make(random);
    const int cap = Pick(random, 0, 3) == 0 ? Pick(random, 1, smallCap) : 40000;
    const std::optional<glm::ivec2> expected = plain::FirstThrow(b, cap);
    const std::optional<glm::ivec2> got = FirstThrow(b, cap);
    EXPECT_EQ(got, expected) << "round " << round;
    if (got != expected) break;
    planned += got.has_value() ? 1 : 0;
  }
  return planned;
}

TEST(ThrowPlanner, ChoosesAsTheCellByCellModelOnRandomBoards) {
  EXPECT_GT(PlannedAsTheModel(RandomBoard, 20261225, 3000, 60), 500);  // the boards are not all hopeless
}

// Groups of up to a dozen cells in a clump, as late in a level: many cells meet something
// at the same step, along the group's edge and behind one another, with walls and tiles
// close by, some on the board's edge or off it.
PlannerBoard ClumpBoard(std::mt19937& random) {
  auto pick = [&](int lo, int hi) { return Pick(random, lo, hi); };
  PlannerBoard b;
  b.size = {pick(3, 9), pick(3, 11)};
  auto inside = [&] { return glm::ivec2(pick(0, b.size.x - 1), pick(0, b.size.y - 1)); };
  b.group.push_back(inside());
  for (int i = pick(2, 12); i > 0; --i) {
    const glm::ivec2 from = b.group[static_cast<size_t>(pick(0, static_cast<int>(b.group.size()) - 1))];
    const glm::ivec2 c = from + glm::ivec2(pick(-1, 1), pick(-1, 1));
    if (std::find(b.group.begin(), b.group.end(), c) == b.group.end() && (pick(0, 7) == 0 || c == glm::clamp(c, glm::ivec2(0), b.size - 1))) {
      b.group.push_back(c);
    }
  }
  b.groupLevel = pick(1, 12);
  auto cell = [&] { return pick(0, 12) == 0 ? glm::ivec2(pick(-1, b.size.x), pick(-1, b.size.y)) : inside(); };
  for (int i = pick(1, 12); i > 0; --i) b.tiles.push_back({cell(), pick(1, 6), pick(0, 3) == 0});
  for (int i = pick(0, 6); i > 0; --i) b.walls.push_back(cell());
  return b;
}

TEST(ThrowPlanner, ChoosesAsTheCellByCellModelWithLargeGroups) {
  EXPECT_GT(PlannedAsTheModel(ClumpBoard, 20261228, 1500, 80), 200);
}

// The boards the bot planned in its runs, in the order met, with the cap it used and with
// caps that stop each search at other points: real boards have the large searches, the
// long rows of tiles and the groups of a dozen cells that random boards seldom have.
TEST(ThrowPlanner, ChoosesAsTheCellByCellModelOnTheBotsBoards) {
  std::mt19937 random(20261227);
  int planned = 0, capped = 0;
  for (const auto* plans : {&PlainCataloguePlans(), &WorldsCataloguePlans()}) {
    for (size_t i = 0; i < plans->size(); ++i) {
      const PlannerBoard b = (*plans)[i].Board();
      for (const int cap : {(*plans)[i].maxStates, Pick(random, 1, 40), Pick(random, 41, 3000)}) {
        const std::optional<glm::ivec2> expected = plain::FirstThrow(b, cap);
        const std::optional<glm::ivec2> got = FirstThrow(b, cap);
        ASSERT_EQ(got.has_value(), expected.has_value()) << "plan " << i << " cap " << cap;
        if (got) {
          ASSERT_EQ(*got, *expected) << "plan " << i << " cap " << cap;
          ++planned;
        } else {
          ++capped;
        }
      }
    }
  }
  EXPECT_GT(planned, 150);
  EXPECT_GT(capped, 30);  // small caps stop searches short
}

// The bot reads the board again after every throw, with the tiles left and the group's
// cells in another order each time; every throw along the way must be the one a plan made
// from scratch on that board chooses, whatever the planner kept from the last plan.
TEST(ThrowPlanner, ChoosesAsAFreshPlanAtEveryThrowOfALine) {
  std::mt19937 random(20261226);
  int throws = 0;
  for (int round = 0; round < 2000; ++round) {
    PlannerBoard b = RandomBoard(random);
    const int cap = Pick(random, 0, 3) == 0 ? Pick(random, 1, 200) : 40000;
    for (int turn = 0; turn < 40 && !b.tiles.empty(); ++turn) {
      const std::optional<glm::ivec2> expected = plain::FirstThrow(b, cap);
      const std::optional<glm::ivec2> got = FirstThrow(b, cap);
      ASSERT_EQ(got.has_value(), expected.has_value()) << "round " << round << " turn " << turn;
      if (!got) break;
      ASSERT_EQ(*got, *expected) << "round " << round << " turn " << turn;
      ++throws;
      plain::State now{b.group, 0, b.groupLevel, -1};
      plain::State next;
      ASSERT_TRUE(plain::Throw(b, now, *got, next));
      PlannerBoard after = b;
      after.group = next.group;
      after.groupLevel = next.level;
      after.tiles.clear();
      for (size_t i = 0; i < b.tiles.size(); ++i) {
        if (!(next.taken >> i & 1)) after.tiles.push_back(b.tiles[i]);
      }
      std::shuffle(after.group.begin(), after.group.end(), random);
      std::shuffle(after.tiles.begin(), after.tiles.end(), random);
      b = after;
    }
  }
  EXPECT_GT(throws, 1500);  // lines of several throws were followed
}

}  // namespace
}  // namespace app
