#include "app/ThrowPlanner.h"

#include "app/ThrowPlannerGrid.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace app {

namespace {

// A board's key: the taken tiles, and the group's cells folded in an order-free 64-bit
// mix (no sort, no allocation). Two boards with equal keys play alike; two different
// groups over the same taken tiles share a mix with odds of about 2^-64 per pair, far
// below anything a search of a few thousand boards meets. No key has every tile taken
// (such a board ends the search before it is kept), so that key marks a free slot.
struct Key {
  uint64_t taken = 0;
  uint64_t cells = 0;
  bool operator==(const Key&) const = default;
};
constexpr Key kFree{~uint64_t{0}, ~uint64_t{0}};

// Leaves `v` empty with room for exactly `n` items: a buffer kept between plans holds the
// same memory after every plan, whatever the plan's size.
template <class T>
void KeepExactly(std::vector<T>& v, size_t n) {
  v.clear();
  if (v.capacity() == n) return;
  std::vector<T> fresh;
  fresh.reserve(n);
  v.swap(fresh);
}

// A board met in the search; its group's cells lie in the search's shared cell pool.
// Its cells run up to the next node's (the pool's end for the last): kept small, as a large
// search holds tens of thousands of them.
struct Node {
  uint64_t taken = 0;  // bit i: tiles[i] has joined
  int level = 0;
  uint32_t cellsBegin = 0;
  uint32_t id = 0;  // the order in which it was met, which outlives its place in the queue
  int8_t firstStep = -1;  // the throw that started this line of play
};

// A board as a set, for telling whether the board read is one a plan foresaw: the order of
// the group's cells and of the tiles does not matter to a plan, and differs between reads.
struct SortedBoard {
  std::vector<glm::ivec2> group;
  std::vector<PlannerBoard::Loose> tiles;
  int level = 0;
  bool operator==(const SortedBoard& o) const {
    auto sameTile = [](const PlannerBoard::Loose& p, const PlannerBoard::Loose& q) {
      return p.cell == q.cell && p.level == q.level && p.enemy == q.enemy;
    };
    return level == o.level && group == o.group &&
           std::equal(tiles.begin(), tiles.end(), o.tiles.begin(), o.tiles.end(), sameTile);
  }
};

bool CellBefore(glm::ivec2 a, glm::ivec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }

SortedBoard Sorted(std::vector<glm::ivec2> group, std::vector<PlannerBoard::Loose> tiles, int level) {
  std::sort(group.begin(), group.end(), CellBefore);
  std::sort(tiles.begin(), tiles.end(), [](const PlannerBoard::Loose& p, const PlannerBoard::Loose& q) {
    if (p.cell != q.cell) return CellBefore(p.cell, q.cell);
    return p.level != q.level ? p.level < q.level : p.enemy < q.enemy;
  });
  return {std::move(group), std::move(tiles), level};
}

// The boards seen, by key: open addressing with linear probing, kept under three quarters
// full.
class SeenTable {
 public:
  void Reset() {
    _slots.assign(kFirstSlots, kFree);
    _count = 0;
  }
  size_t size() const { return _count; }
  /// Empty, with room for `slots` slots in each of its two buffers.
  void Keep(size_t slots) {
    KeepExactly(_slots, slots);
    KeepExactly(_spare, slots);
    _kept = slots;
    _count = 0;
  }
  /// False when `key` was there already.
  bool Insert(const Key& key) {
    if ((_count + 1) * 4 > _slots.size() * 3) Grow();
    if (!Place(_slots, key)) return false;
    ++_count;
    return true;
  }

 private:
  static constexpr size_t kFirstSlots = 256;
  static size_t Slot(const Key& k, size_t mask) {
    return static_cast<size_t>((k.cells ^ (k.taken * 0x9e3779b97f4a7c15ull)) * 0xff51afd7ed558ccdull >> 20) & mask;
  }
  static bool Place(std::vector<Key>& slots, const Key& key) {
    const size_t mask = slots.size() - 1;
    for (size_t i = Slot(key, mask);; i = (i + 1) & mask) {
      if (slots[i] == kFree) {
        slots[i] = key;
        return true;
      }
      if (slots[i] == key) return false;
    }
  }
  void Grow() {
    _spare.assign(_slots.size() * 2, kFree);
    for (const Key& k : _slots) {
      if (!(k == kFree)) Place(_spare, k);
    }
    _slots.swap(_spare);
    // Past the kept room the old table is no use to the next growth: given back at once.
    if (_spare.capacity() > _kept) std::vector<Key>().swap(_spare);
  }
  std::vector<Key> _slots;
  std::vector<Key> _spare;
  size_t _kept = 0;
  size_t _count = 0;
};

// One search's buffers, kept from plan to plan so that a plan allocates only while they
// grow to the largest search met.
struct Search {
  ThrowPlannerGrid grid;
  SeenTable seen;
  std::vector<Node> nodes;  // in the order met: the queue is the part past the head
  // Every kept board's group cells, one run per node: as grid indices when the group starts
  // on the board (always so in play), else as positions.
  std::vector<uint32_t> indexPool;
  std::vector<glm::ivec2> pool;
  std::vector<int> strong;  // indices of enemy tiles, for the lost-fight test
  // By node id: the node it was met from and the throw that led to it, to read the whole
  // line of play back from the board that takes the last tile.
  std::vector<uint32_t> parent;
  std::vector<uint8_t> step;
  // What a plan of up to about a thousand boards needs, kept from plan to plan; a larger
  // plan's buffers are given back at its end, so the heap after a plan is always the same
  // (a long headless run must not grow with the largest plan it met).
  static constexpr size_t kKeptNodes = 1024;
  /// Forgets the boards before `head`, all expanded (their keys stay in `seen`), and moves
  /// the queue and its cells to the front; the new head, 0.
  template <class Cell>
  size_t DropExpanded(size_t head, std::vector<Cell>& pool) {
    const uint32_t base = nodes[head].cellsBegin;
    nodes.erase(nodes.begin(), nodes.begin() + static_cast<ptrdiff_t>(head));
    pool.erase(pool.begin(), pool.begin() + base);
    for (Node& n : nodes) n.cellsBegin -= base;
    return 0;
  }
  void Trim() {
    seen.Keep(2 * kKeptNodes);
    KeepExactly(nodes, kKeptNodes);
    KeepExactly(pool, 4 * kKeptNodes);
    KeepExactly(indexPool, 4 * kKeptNodes);
    KeepExactly(parent, 4 * kKeptNodes);
    KeepExactly(step, 4 * kKeptNodes);
  }
  // The last board planned and its plan: the bot plans again after every throw, and a throw
  // that moved nothing leaves the board as it was.
  bool planned = false;
  PlannerBoard lastBoard;
  int lastMaxStates = 0;
  std::optional<glm::ivec2> lastPlan;
  // The last plan found as a whole: the boards it passes through, each with its throw. The
  // rest of a shortest plan is itself the plan a search from its next board finds (the
  // search takes the first shortest line in the order of the ways tried, and a line that
  // came before this one's rest would have come before this one), and within fewer boards;
  // so a board read that is one of these gets its throw without a search.
  PlannerBoard lineRoot;
  std::vector<SortedBoard> lineBoards;
  std::vector<int> lineSteps;
};

bool SameBoard(const PlannerBoard& a, const PlannerBoard& b) {
  auto sameTiles = [](const std::vector<PlannerBoard::Loose>& x, const std::vector<PlannerBoard::Loose>& y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const PlannerBoard::Loose& p, const PlannerBoard::Loose& q) {
      return p.cell == q.cell && p.level == q.level && p.enemy == q.enemy;
    });
  };
  return a.size == b.size && a.groupLevel == b.groupLevel && a.group == b.group && a.walls == b.walls &&
         sameTiles(a.tiles, b.tiles);
}

// How a throw reads a group's cells: as positions, any of which may be off the board (a
// board the bot reads never has one, but the planner takes any), or as grid indices when
// all of them are on it, as is so of every board met from one that is (a cell leaves its
// place only for open cells, and the tiles that join lie on the board).
struct CellsAsPositions {
  using Cell = glm::ivec2;
  static constexpr bool kAllInside = false;
  static bool Inside(const ThrowPlannerGrid& grid, Cell c) { return grid.Inside(c); }
  static size_t Index(const ThrowPlannerGrid& grid, Cell c) { return grid.Index(c); }
  /// What a cell adds to move `steps` along way `d`.
  static Cell Offset(const ThrowPlannerGrid&, int d, int steps) { return kThrowSteps[d] * steps; }
  static uint64_t Mix(const ThrowPlannerGrid& grid, Cell c) { return grid.Mix(c); }
  static Cell Of(const ThrowPlannerGrid&, glm::ivec2 c) { return c; }
  static Cell TileCell(const ThrowPlannerGrid& grid, int i) { return grid.TileCell(i); }
  static glm::ivec2 Position(const ThrowPlannerGrid&, Cell c) { return c; }
  static std::vector<Cell>& Pool(Search& s) { return s.pool; }
};
struct CellsAsIndices {
  using Cell = uint32_t;
  static constexpr bool kAllInside = true;
  static bool Inside(const ThrowPlannerGrid&, Cell) { return true; }
  static size_t Index(const ThrowPlannerGrid&, Cell c) { return c; }
  static Cell Offset(const ThrowPlannerGrid& grid, int d, int steps) { return static_cast<Cell>(grid.IndexStep(d) * steps); }
  static uint64_t Mix(const ThrowPlannerGrid& grid, Cell c) { return grid.Mix(size_t{c}); }
  static Cell Of(const ThrowPlannerGrid& grid, glm::ivec2 c) { return static_cast<Cell>(grid.Index(c)); }
  static Cell TileCell(const ThrowPlannerGrid& grid, int i) { return grid.TileIndex(i); }
  static glm::ivec2 Position(const ThrowPlannerGrid& grid, Cell c) { return grid.Position(c); }
  static std::vector<Cell>& Pool(Search& s) { return s.indexPool; }
};

// The ways along which a throw from the `count` cells of `group` at `level` meets an
// enemy above it that is not yet taken, as bits of kThrowSteps' indices.
template <class Cells>
int LostFightWays(const ThrowPlannerGrid& grid, const PlannerBoard& board, const std::vector<int>& enemies,
                  const typename Cells::Cell* group, size_t count, uint64_t taken, int level) {
  int ways = 0;
  for (int i : enemies) {
    const PlannerBoard::Loose& t = board.tiles[static_cast<size_t>(i)];
    if ((taken >> i & 1) || t.level <= level) continue;
    for (size_t j = 0; j < count; ++j) {
      const glm::ivec2 d = t.cell - Cells::Position(grid, group[j]);
      if (d.y == 0 && d.x != 0) ways |= d.x > 0 ? 1 : 2;
      if (d.x == 0 && d.y != 0) ways |= d.y > 0 ? 4 : 8;
    }
    if (ways == 15) break;
  }
  return ways;
}

// One throw of the `count` cells of `group` along way `d`; false when it moves nothing.
// The group slides until, at the same cell step, a cell of it would enter a wall (it stops
// short) or meet a tile still loose (the tiles met join where they lie and the group stops
// short); a wall met at that step wins over the tiles. The group's cells after it are added
// to `out` (nothing is added when it moves nothing; when `group` lies in `out`, `out` has
// room for them), `taken` and `level` become what it has then and `mix` the mix of its
// cells, as KeyOf folds them.
template <class Cells>
bool Throw(const ThrowPlannerGrid& grid, const typename Cells::Cell* group, size_t count, int d,
           std::vector<typename Cells::Cell>& out, uint64_t& taken, int& level, uint64_t& mix) {
  constexpr int kNone = std::numeric_limits<int>::max();
  // The first cell step at which some cell of the group meets something, and what. Kept
  // without branches where it can be: which cell stops the group is a coin toss to the
  // processor.
  int first = kNone;
  for (size_t j = 0; j < count; ++j) {
    int toWall = 0;
    int k = kNone;  // the steps to the first tile still loose on its way (or past the stop)
    if (Cells::Inside(grid, group[j])) {
      const ThrowPlannerGrid::Ray& ray = grid.RayFrom(Cells::Index(grid, group[j]), d);
      toWall = ray.toWall;
      if (ray.tiles & ~taken) {
        const ThrowPlannerGrid::RayTiles* t = grid.TilesOf(ray);
        while (!(t->tiles & ~taken)) ++t;
        k = t->steps;
      }
    } else if constexpr (!Cells::kAllInside) {
      toWall = grid.WallStepsOff(group[j], d);
      const int last = std::min(toWall - 1, first / 2);
      if (last > 0) {
        const int steps = grid.TileStepsOff(group[j], d, last, taken);
        if (steps <= last) k = steps;
      }
    }
    // The nearest stop wins, and a wall over the tiles at the same step: the least of
    // (steps, 0 for a wall, 1 for tiles).
    first = std::min(first, k == kNone ? toWall * 2 : k * 2 + 1);
  }
  const int stop = first / 2;
  const bool wall = (first & 1) == 0;
  if (wall && stop <= 1) return false;
  const typename Cells::Cell shift = Cells::Offset(grid, d, stop - 1);
  const typename Cells::Cell next = Cells::Offset(grid, d, stop);
  mix = 0;
  for (size_t j = 0; j < count; ++j) {
    const typename Cells::Cell c = group[j] + shift;
    out.push_back(c);
    mix += Cells::Mix(grid, c);
  }
  if (!wall) {
    // Short of a wall every cell's next one is open: on the board when the group is.
    for (size_t j = 0; j < count; ++j) {
      const typename Cells::Cell n = group[j] + next;
      if (!Cells::Inside(grid, n)) continue;
      for (uint64_t met = grid.TilesAt(Cells::Index(grid, n)) & ~taken; met != 0; met &= met - 1) {
        const int i = std::countr_zero(met);
        taken |= uint64_t{1} << i;
        level += grid.TileLevel(i);
        out.push_back(Cells::TileCell(grid, i));
        mix += grid.TileMix(i);
      }
    }
  }
  return true;
}

Key KeyOf(uint64_t taken, const std::vector<glm::ivec2>& group) {
  Key key{taken, 0};
  for (glm::ivec2 c : group) key.cells += ThrowPlannerGrid::MixCell(c);
  return key;
}

// Breadth first from `board`, in `s`'s buffers, its cells read as `Cells`.
template <class Cells>
std::optional<glm::ivec2> Plan(Search& s, const PlannerBoard& board, int maxStates) {
  std::vector<typename Cells::Cell>& pool = Cells::Pool(s);
  const uint64_t all = board.tiles.size() == 64 ? ~uint64_t{0} : (uint64_t{1} << board.tiles.size()) - 1;
  s.grid.Reset(board);
  s.strong.clear();
  for (size_t i = 0; i < board.tiles.size(); ++i) {
    if (board.tiles[i].enemy) s.strong.push_back(static_cast<int>(i));
  }
  s.seen.Reset();
  s.nodes.clear();
  s.parent.assign(1, 0);
  s.step.assign(1, 0);
  pool.clear();
  for (glm::ivec2 c : board.group) pool.push_back(Cells::Of(s.grid, c));
  s.nodes.push_back({0, board.groupLevel, 0, 0, -1});
  s.seen.Insert(KeyOf(0, board.group));
  for (size_t head = 0; head < s.nodes.size() && static_cast<int>(s.seen.size()) < maxStates; ++head) {
    if (head >= Search::kKeptNodes && head * 2 >= s.nodes.size()) head = s.DropExpanded(head, pool);
    const Node n = s.nodes[head];
    const size_t cellCount = (head + 1 < s.nodes.size() ? s.nodes[head + 1].cellsBegin : pool.size()) - n.cellsBegin;
    // Room for the four boards it leads to, so that its cells stay where they are while
    // those are added after them.
    const size_t room = pool.size() + 4 * (cellCount + board.tiles.size());
    if (room > pool.capacity()) pool.reserve(std::max(room, 2 * pool.capacity()));
    const typename Cells::Cell* from = pool.data() + n.cellsBegin;
    const int lost = LostFightWays<Cells>(s.grid, board, s.strong, from, cellCount, n.taken, n.level);
    for (int k = 0; k < 4; ++k) {
      if (lost >> k & 1) continue;
      uint64_t taken = n.taken;
      int level = n.level;
      uint64_t mix = 0;
      // The new board's cells go straight to the pool's end, and are taken back when the
      // board was seen before.
      const size_t mark = pool.size();
      if (!Throw<Cells>(s.grid, from, cellCount, k, pool, taken, level, mix)) continue;
      const int firstStep = n.firstStep >= 0 ? n.firstStep : k;
      if (taken == all) {
        s.lineSteps.assign(1, k);
        for (uint32_t id = n.id; id != 0; id = s.parent[id]) s.lineSteps.push_back(s.step[id]);
        std::reverse(s.lineSteps.begin(), s.lineSteps.end());
        return kThrowSteps[firstStep];
      }
      if (!s.seen.Insert(Key{taken, mix})) {
        pool.resize(mark);
        continue;
      }
      const auto id = static_cast<uint32_t>(s.parent.size());
      s.parent.push_back(n.id);
      s.step.push_back(static_cast<uint8_t>(k));
      s.nodes.push_back({taken, level, static_cast<uint32_t>(mark), id, static_cast<int8_t>(firstStep)});
    }
  }
  return std::nullopt;
}

// The boards the plan in `s.lineSteps` passes through from `board`, before each throw.
void FollowLine(Search& s, const PlannerBoard& board) {
  s.lineRoot = board;
  s.lineBoards.clear();
  std::vector<glm::ivec2> group = board.group;
  std::vector<glm::ivec2> next;
  uint64_t taken = 0;
  int level = board.groupLevel;
  for (int k : s.lineSteps) {
    std::vector<PlannerBoard::Loose> left;
    for (size_t i = 0; i < board.tiles.size(); ++i) {
      if (!(taken >> i & 1)) left.push_back(board.tiles[i]);
    }
    s.lineBoards.push_back(Sorted(group, std::move(left), level));
    next.clear();
    uint64_t mix = 0;
    Throw<CellsAsPositions>(s.grid, group.data(), group.size(), k, next, taken, level, mix);
    group.swap(next);
  }
}

// The throw the last plan makes from `board`, when `board` is one the plan passes through.
std::optional<glm::ivec2> ThrowOnLine(const Search& s, const PlannerBoard& board) {
  if (s.lineBoards.empty() || board.size != s.lineRoot.size || board.walls != s.lineRoot.walls) return std::nullopt;
  const SortedBoard read = Sorted(board.group, board.tiles, board.groupLevel);
  for (size_t i = 0; i < s.lineBoards.size(); ++i) {
    if (s.lineBoards[i] == read) return kThrowSteps[s.lineSteps[i]];
  }
  return std::nullopt;
}

}  // namespace

std::optional<glm::ivec2> FirstThrow(const PlannerBoard& board, int maxStates) {
  if (board.group.empty() || board.tiles.empty() || board.tiles.size() > 64) return std::nullopt;
  thread_local Search search;
  if (search.planned && search.lastMaxStates == maxStates && SameBoard(search.lastBoard, board)) return search.lastPlan;
  if (search.lastMaxStates == maxStates) {
    if (const std::optional<glm::ivec2> onLine = ThrowOnLine(search, board)) return onLine;
  }
  search.lineBoards.clear();
  const bool onBoard = std::all_of(board.group.begin(), board.group.end(), [&](glm::ivec2 c) {
    return c.x >= 0 && c.y >= 0 && c.x < board.size.x && c.y < board.size.y;
  });
  search.lastPlan = onBoard ? Plan<CellsAsIndices>(search, board, maxStates) : Plan<CellsAsPositions>(search, board, maxStates);
  if (search.lastPlan) FollowLine(search, board);
  search.lastBoard = board;
  search.lastMaxStates = maxStates;
  search.planned = true;
  search.Trim();
  return search.lastPlan;
}

}  // namespace app
