// The throw planner's view of a board's fixed parts: what a slide from each cell along each
// way passes, so that a slide looks its way up instead of walking it cell by cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/ThrowPlanner.h"

namespace app {

/// The four throws as cell steps, in the order a search tries them.
inline constexpr glm::ivec2 kThrowSteps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

class ThrowPlannerGrid {
 public:
  /// The tiles `steps` cells along a way, as bits of their board indices.
  struct RayTiles {
    int steps = 0;
    uint64_t tiles = 0;
  };
  /// A slide from an inside cell along one way: the cell steps to the first cell outside the
  /// arena or on a wall block, and the tiles on the open cells before it, nearest first.
  struct Ray {
    uint64_t tiles = 0;  // all of them, as bits of their board indices
    int toWall = 0;
    uint32_t first = 0;  // into the shared list of RayTiles
    uint32_t count = 0;
  };

  void Reset(const PlannerBoard& board);

  bool Inside(glm::ivec2 c) const { return c.x >= 0 && c.y >= 0 && c.x < _size.x && c.y < _size.y; }
  /// Of inside cells only.
  size_t Index(glm::ivec2 c) const { return static_cast<size_t>(c.y) * static_cast<size_t>(_size.x) + static_cast<size_t>(c.x); }
  const Ray& RayFrom(size_t index, int d) const { return _rays[index * 4 + static_cast<size_t>(d)]; }
  const RayTiles* TilesOf(const Ray& r) const { return _rayTiles.data() + r.first; }

  /// Cell steps from `c` (off the board: never so in play) along way `d` to the first cell
  /// outside the arena or on a wall block.
  int WallStepsOff(glm::ivec2 c, int d) const;
  /// The first of the `last` cells past `c` (off the board, `last` at least one and below
  /// its WallStepsOff) that holds a tile not in `taken`, in steps; `last + 1` when none does.
  int TileStepsOff(glm::ivec2 c, int d, int last, uint64_t taken) const;

  /// What Index adds for a step along way `d`.
  ptrdiff_t IndexStep(int d) const { return d < 2 ? 1 - 2 * d : (5 - 2 * d) * static_cast<ptrdiff_t>(_size.x); }

  /// The tiles on an inside cell, as bits of their board indices.
  uint64_t TilesAt(glm::ivec2 c) const { return _tiles[Index(c)]; }
  uint64_t TilesAt(size_t index) const { return _tiles[index]; }
  /// A cell's share of the order-free mix of a group's cells.
  uint64_t Mix(glm::ivec2 c) const { return Inside(c) ? _mix[Index(c)] : MixCell(c); }
  uint64_t Mix(size_t index) const { return _mix[index]; }
  static uint64_t MixCell(glm::ivec2 c);
  /// A tile by board index: its cell, level and share of the mix.
  glm::ivec2 TileCell(int i) const { return _tileCells[static_cast<size_t>(i)]; }
  /// Of a tile on the board.
  uint32_t TileIndex(int i) const { return static_cast<uint32_t>(Index(TileCell(i))); }
  /// The inside cell at `index`.
  glm::ivec2 Position(size_t index) const { return _positions[index]; }
  int TileLevel(int i) const { return _tileLevels[static_cast<size_t>(i)]; }
  uint64_t TileMix(int i) const { return _tileMix[static_cast<size_t>(i)]; }

 private:
  size_t Cells() const { return _size.x > 0 && _size.y > 0 ? static_cast<size_t>(_size.x) * static_cast<size_t>(_size.y) : 0; }
  glm::ivec2 _size{0};
  std::vector<uint64_t> _tiles;  // by cell
  std::vector<uint8_t> _wall;  // by cell
  std::vector<glm::ivec2> _positions;  // by cell
  std::vector<uint64_t> _mix;  // by cell: MixCell of it, looked up rather than worked out at every board
  std::vector<Ray> _rays;  // by cell and way
  std::vector<RayTiles> _rayTiles;
  std::vector<glm::ivec2> _tileCells;  // by board index
  std::vector<int> _tileLevels;
  std::vector<uint64_t> _tileMix;
};

}  // namespace app
