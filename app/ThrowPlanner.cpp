#include "app/ThrowPlanner.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <limits>
#include <unordered_set>
#include <utility>

namespace app {

namespace {

constexpr glm::ivec2 kSteps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

struct State {
  std::vector<glm::ivec2> group;
  uint64_t taken = 0;  // bit i: tiles[i] has joined
  int level = 0;
  int firstStep = -1;  // the throw that started this line of play
};

// A board's key: the taken tiles, and the group's cells folded in an order-free 64-bit
// mix (no sort, no allocation). Two boards with equal keys play alike; two different
// groups over the same taken tiles share a mix with odds of about 2^-64 per pair, far
// below anything a search of a few thousand boards meets.
struct Key {
  uint64_t taken = 0;
  uint64_t cells = 0;
  bool operator==(const Key&) const = default;
};

struct KeyHash {
  size_t operator()(const Key& k) const { return static_cast<size_t>(k.cells ^ (k.taken * 0x9e3779b97f4a7c15ull)); }
};

uint64_t MixCell(glm::ivec2 c) {
  // splitmix64's finaliser over the packed cell
  uint64_t z = (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32 | static_cast<uint32_t>(c.y)) + 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

Key KeyOf(const State& s) {
  Key key{s.taken, 0};
  for (glm::ivec2 c : s.group) key.cells += MixCell(c);
  return key;
}

bool Ahead(glm::ivec2 from, glm::ivec2 to, glm::ivec2 step) {
  const glm::ivec2 d = to - from;
  return step.x != 0 ? (d.y == 0 && d.x * step.x > 0) : (d.x == 0 && d.y * step.y > 0);
}

// The board's fixed parts on a grid, so that a slide looks cells up instead of searching
// the wall and tile lists at every cell of every slide.
class Grid {
 public:
  explicit Grid(const PlannerBoard& board) : _size(board.size), _tiles(Cells(), 0), _wall(Cells(), false) {
    for (glm::ivec2 w : board.walls) {
      if (Inside(w)) _wall[Index(w)] = true;
    }
    for (size_t i = 0; i < board.tiles.size(); ++i) {
      if (Inside(board.tiles[i].cell)) _tiles[Index(board.tiles[i].cell)] |= uint64_t{1} << i;
    }
    // Each cell's distance to what stops a slide, filled from the far side of each way.
    for (int d = 0; d < 4; ++d) {
      std::vector<int>& steps = _wallSteps[d];
      steps.assign(Cells(), 0);
      const glm::ivec2 step = kSteps[d];
      for (int row = 0; row < _size.y; ++row) {
        for (int col = 0; col < _size.x; ++col) {
          const glm::ivec2 c(step.x > 0 ? _size.x - 1 - col : col, step.y > 0 ? _size.y - 1 - row : row);
          const glm::ivec2 n = c + step;
          steps[Index(c)] = !Inside(n) || _wall[Index(n)] ? 1 : 1 + steps[Index(n)];
        }
      }
    }
  }
  bool Inside(glm::ivec2 c) const { return c.x >= 0 && c.y >= 0 && c.x < _size.x && c.y < _size.y; }
  /// Cell steps from `c` along way `d` to the first cell outside the arena or on a wall block.
  int WallSteps(glm::ivec2 c, int d) const {
    if (Inside(c)) return _wallSteps[d][Index(c)];
    const glm::ivec2 n = c + kSteps[d];  // a cell off the board (never so in play)
    return !Inside(n) || _wall[Index(n)] ? 1 : 1 + _wallSteps[d][Index(n)];
  }
  /// The tiles on an inside cell, as bits of their board indices.
  uint64_t TilesAt(glm::ivec2 c) const { return _tiles[Index(c)]; }

 private:
  size_t Cells() const { return _size.x > 0 && _size.y > 0 ? static_cast<size_t>(_size.x) * _size.y : 0; }
  size_t Index(glm::ivec2 c) const { return static_cast<size_t>(c.y) * _size.x + c.x; }
  glm::ivec2 _size;
  std::vector<uint64_t> _tiles;
  std::vector<bool> _wall;
  std::vector<int> _wallSteps[4];
};

// One throw from `s` along way `d`; false when it is unsafe or moves nothing. The group
// slides until, at the same cell step, a cell of it would enter a wall (it stops short) or
// meet a tile still loose (the tiles met join where they lie and the group stops short);
// a wall met at that step wins over the tiles.
bool Throw(const PlannerBoard& board, const Grid& grid, const State& s, int d, State& out) {
  const glm::ivec2 step = kSteps[d];
  for (size_t i = 0; i < board.tiles.size(); ++i) {
    const PlannerBoard::Loose& t = board.tiles[i];
    if ((s.taken >> i & 1) || !t.enemy || t.level <= s.level) continue;
    for (glm::ivec2 g : s.group) {
      if (Ahead(g, t.cell, step)) return false;
    }
  }
  // The first cell step at which some cell of the group meets something.
  int stop = std::numeric_limits<int>::max();
  bool wall = false;
  for (glm::ivec2 g : s.group) {
    const int toWall = grid.WallSteps(g, d);
    const int last = std::min(toWall - 1, stop);  // the open cells up to the stop found so far
    int k = 1;
    while (k <= last && !(grid.TilesAt(g + step * k) & ~s.taken)) ++k;
    if (k <= last) {
      if (k < stop) {
        stop = k;
        wall = false;
      }
    } else if (toWall <= stop) {
      stop = toWall;
      wall = true;
    }
  }
  out = s;
  const glm::ivec2 shift = step * (stop - 1);
  for (glm::ivec2& g : out.group) g += shift;
  if (!wall) {
    for (glm::ivec2 g : s.group) {
      const glm::ivec2 n = g + step * stop;
      if (!grid.Inside(n)) continue;
      for (uint64_t met = grid.TilesAt(n) & ~out.taken; met != 0; met &= met - 1) {
        const int i = std::countr_zero(met);
        out.taken |= uint64_t{1} << i;
        out.level += board.tiles[static_cast<size_t>(i)].level;
        out.group.push_back(board.tiles[static_cast<size_t>(i)].cell);
      }
    }
  }
  return !wall || stop > 1;
}

}  // namespace

std::optional<glm::ivec2> FirstThrow(const PlannerBoard& board, int maxStates) {
  if (board.group.empty() || board.tiles.empty() || board.tiles.size() > 64) return std::nullopt;
  const uint64_t all = board.tiles.size() == 64 ? ~uint64_t{0} : (uint64_t{1} << board.tiles.size()) - 1;
  const Grid grid(board);
  State start{board.group, 0, board.groupLevel, -1};
  std::unordered_set<Key, KeyHash> seen{KeyOf(start)};
  std::deque<State> open{start};
  // Most throws lead to a board seen before: `next` is reused so that those cost no
  // allocation; only a new board is kept.
  State next;
  while (!open.empty() && static_cast<int>(seen.size()) < maxStates) {
    const State s = std::move(open.front());
    open.pop_front();
    for (int k = 0; k < 4; ++k) {
      if (!Throw(board, grid, s, k, next)) continue;
      next.firstStep = s.firstStep >= 0 ? s.firstStep : k;
      if (next.taken == all) return kSteps[next.firstStep];
      if (!seen.insert(KeyOf(next)).second) continue;
      open.push_back(next);
    }
  }
  return std::nullopt;
}

}  // namespace app
