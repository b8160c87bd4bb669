// Finds which of a list of points lies nearest to a place, as a scan of the list in order
// would (the earliest point on a tie), through buckets on a square grid over x and z: a
// group of hundreds of tiles capturing one tile after another asks every time.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

class NearestPoint {
 public:
  /// `cellSize` is best about twice the usual distance to the nearest point.
  explicit NearestPoint(float cellSize) : _cell(cellSize) {}

  void Clear();
  /// Appends a point; its index is the count before.
  void Add(glm::vec3 point);
  size_t size() const { return _points.size(); }

  /// The index of the point nearest to `place` by glm::distance(point, place): the first
  /// point, unless a later one is strictly nearer, and so on down the list. -1 when empty.
  int Nearest(glm::vec3 place);

 private:
  struct Entry {
    uint64_t cell;
    uint32_t index;
  };
  uint64_t CellOf(int32_t x, int32_t z) const;
  int32_t Coordinate(float v) const;
  void Rebuild();
  int Scan(glm::vec3 place) const;

  float _cell;
  std::vector<glm::vec3> _points;
  std::vector<Entry> _sorted;   // the filed points (finite ones), by cell, then index
  std::vector<uint32_t> _recent;  // added since the last filing, looked at one by one
  bool _scannedUnfiled = false;   // a question was answered by the scan since the last filing
};
