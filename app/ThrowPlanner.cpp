#include "app/ThrowPlanner.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <set>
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

using Key = std::pair<std::vector<int>, uint64_t>;

Key KeyOf(const State& s) {
  std::vector<int> cells;
  cells.reserve(s.group.size());
  for (glm::ivec2 c : s.group) cells.push_back(c.x * 1024 + c.y);
  std::sort(cells.begin(), cells.end());
  return {std::move(cells), s.taken};
}

bool Ahead(glm::ivec2 from, glm::ivec2 to, glm::ivec2 step) {
  const glm::ivec2 d = to - from;
  return step.x != 0 ? (d.y == 0 && d.x * step.x > 0) : (d.x == 0 && d.y * step.y > 0);
}

// One throw from `s` along `step`; false when it is unsafe or moves nothing.
bool Throw(const PlannerBoard& board, const State& s, glm::ivec2 step, State& out) {
  for (size_t i = 0; i < board.tiles.size(); ++i) {
    const PlannerBoard::Loose& t = board.tiles[i];
    if ((s.taken >> i & 1) || !t.enemy || t.level <= s.level) continue;
    for (glm::ivec2 g : s.group) {
      if (Ahead(g, t.cell, step)) return false;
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
      moved = true;
      break;
    }
    for (glm::ivec2& g : out.group) g += step;
    moved = true;
  }
  return moved;
}

}  // namespace

std::optional<glm::ivec2> FirstThrow(const PlannerBoard& board, int maxStates) {
  if (board.group.empty() || board.tiles.empty() || board.tiles.size() > 64) return std::nullopt;
  const uint64_t all = board.tiles.size() == 64 ? ~uint64_t{0} : (uint64_t{1} << board.tiles.size()) - 1;
  State start{board.group, 0, board.groupLevel, -1};
  std::set<Key> seen{KeyOf(start)};
  std::deque<State> open{start};
  while (!open.empty() && static_cast<int>(seen.size()) < maxStates) {
    const State s = std::move(open.front());
    open.pop_front();
    for (int k = 0; k < 4; ++k) {
      State next;
      if (!Throw(board, s, kSteps[k], next)) continue;
      next.firstStep = s.firstStep >= 0 ? s.firstStep : k;
      if (next.taken == all) return kSteps[next.firstStep];
      if (seen.insert(KeyOf(next)).second) open.push_back(std::move(next));
    }
  }
  return std::nullopt;
}

}  // namespace app
