/*
 * Works out once per board what a slide from each inside cell meets along each of the four ways,
 * so that a search reads a table instead of walking cells. Reset must run first: it fills the
 * per-cell walls and tiles, then the rays built from them. The two Off methods serve cells outside
 * the board by stepping one cell on and reading that cell's ray.
 */
#include "app/ThrowPlannerGrid.h"


namespace app {

// Going through uint32_t keeps a negative y from spreading its sign bits over x: (1, 2) packs to
// 0x0000000100000002.
uint64_t ThrowPlannerGrid::MixCell(glm::ivec2 c) {
  // splitmix64's finaliser over the packed cell
  uint64_t z = (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32 | static_cast<uint32_t>(c.y)) + 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

void ThrowPlannerGrid::Reset(const PlannerBoard& board) {
  _size = board.size;
  _tiles.assign(Cells(), 0);
  _wall.assign(Cells(), 0);
  _mix.resize(Cells());
  _positions.resize(Cells());
  for (int y = 0; y < _size.y; ++y) {
    for (int x = 0; x < _size.x; ++x) {
      _mix[Index({x, y})] = MixCell({x, y});
      _positions[Index({x, y})] = {x, y};
    }
  }
  for (glm::ivec2 w : board.walls) {
    if (Inside(w)) _wall[Index(w)] = 1;
  }
  _tileCells.clear();
  _tileLevels.clear();
  _tileMix.clear();
  for (size_t i = 0; i < board.tiles.size(); ++i) {
    const glm::ivec2 c = board.tiles[i].cell;
    _tileCells.push_back(c);
    _tileLevels.push_back(board.tiles[i].level);
    _tileMix.push_back(MixCell(c));
    // A tile off the board sets no cell bit but keeps its place in the by-index lists, so bit i
    // still means tiles[i].
    if (Inside(c)) _tiles[Index(c)] |= uint64_t{1} << i;
  }
  // Each cell's ray is its next cell's, one step longer, with that cell's tiles in front:
  // filled from the far side of each way.
  _rays.assign(Cells() * 4, Ray{});
  _rayTiles.clear();
  for (int d = 0; d < 4; ++d) {
    const glm::ivec2 step = kThrowSteps[d];
    for (int row = 0; row < _size.y; ++row) {
      for (int col = 0; col < _size.x; ++col) {
        // Along +X, col 0 is the rightmost cell, so the ray of `n` is complete before `c` reads
        // it. With three open cells and a tile at x = 2, x = 1 gets toWall 2 and the tile at step
        // 1; x = 0 gets 3 and step 2.
        const glm::ivec2 c(step.x > 0 ? _size.x - 1 - col : col, step.y > 0 ? _size.y - 1 - row : row);
        const glm::ivec2 n = c + step;
        Ray& ray = _rays[Index(c) * 4 + static_cast<size_t>(d)];
        ray.first = static_cast<uint32_t>(_rayTiles.size());
        if (!Inside(n) || _wall[Index(n)]) {
          ray.toWall = 1;
          continue;
        }
        const Ray next = RayFrom(Index(n), d);
        ray.toWall = 1 + next.toWall;
        ray.tiles = _tiles[Index(n)] | next.tiles;
        if (_tiles[Index(n)] != 0) _rayTiles.push_back({1, _tiles[Index(n)]});
        for (uint32_t j = next.first; j < next.first + next.count; ++j) {
          // Copied out first, as push_back may move the list.
          RayTiles further = _rayTiles[j];
          ++further.steps;
          _rayTiles.push_back(further);
        }
        ray.count = static_cast<uint32_t>(_rayTiles.size()) - ray.first;
      }
    }
  }
}

int ThrowPlannerGrid::WallStepsOff(glm::ivec2 c, int d) const {
  const glm::ivec2 n = c + kThrowSteps[d];
  return !Inside(n) || _wall[Index(n)] ? 1 : 1 + RayFrom(Index(n), d).toWall;
}

int ThrowPlannerGrid::TileStepsOff(glm::ivec2 c, int d, int last, uint64_t taken) const {
  // The slide enters the board at the next cell, open since `last` is at least one.
  const glm::ivec2 n = c + kThrowSteps[d];
  if (_tiles[Index(n)] & ~taken) return 1;
  const Ray& ray = RayFrom(Index(n), d);
  const RayTiles* t = TilesOf(ray);
  // Steps in the ray count from `n`, hence one more from `c`.
  for (uint32_t j = 0; j < ray.count && t[j].steps + 1 <= last; ++j) {
    if (t[j].tiles & ~taken) return t[j].steps + 1;
  }
  return last + 1;
}

}  // namespace app
