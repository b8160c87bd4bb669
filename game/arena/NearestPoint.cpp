#include "game/arena/NearestPoint.h"

#include <algorithm>
#include <cmath>

namespace {

bool Finite(glm::vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Grid coordinates stay far inside int32; points beyond share the edge cells, which only
// costs speed.
constexpr float kCoordinateLimit = 1.0e9f;

}  // namespace

void NearestPoint::Clear() {
  _points.clear();
  _sorted.clear();
  _recent.clear();
  _scannedUnfiled = false;
}

void NearestPoint::Add(glm::vec3 point) {
  _recent.push_back(static_cast<uint32_t>(_points.size()));
  _points.push_back(point);
}

int32_t NearestPoint::Coordinate(float v) const {
  return static_cast<int32_t>(std::clamp(std::floor(v / _cell), -kCoordinateLimit, kCoordinateLimit));
}

uint64_t NearestPoint::CellOf(int32_t x, int32_t z) const {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}

void NearestPoint::Rebuild() {
  _sorted.clear();
  for (uint32_t i = 0; i < _points.size(); ++i) {
    const glm::vec3 p = _points[i];
    // A point off the map is never strictly nearer than a finite one: it cannot win.
    if (Finite(p)) _sorted.push_back({CellOf(Coordinate(p.x), Coordinate(p.z)), i});
  }
  std::sort(_sorted.begin(), _sorted.end(),
            [](const Entry& a, const Entry& b) { return a.cell != b.cell ? a.cell < b.cell : a.index < b.index; });
  _recent.clear();
  _scannedUnfiled = false;
}

int NearestPoint::Scan(glm::vec3 place) const {
  int nearest = 0;
  float best = glm::distance(_points[0], place);
  for (size_t i = 1; i < _points.size(); ++i) {
    const float d = glm::distance(_points[i], place);
    if (d < best) {
      nearest = static_cast<int>(i);
      best = d;
    }
  }
  return nearest;
}

int NearestPoint::Nearest(glm::vec3 place) {
  if (_points.empty()) return -1;
  const float first = glm::distance(_points[0], place);
  // Whatever is not a finite distance is settled by the plain scan's rules.
  if (!std::isfinite(first) || !Finite(place) || _points.size() < 16) return Scan(place);
  // Filed again once the recent ones would cost more to look at than a sort; but the first
  // question after they came is answered by the plain scan, far cheaper than the sort: a
  // group files its tiles anew each frame they moved, and mostly asks once or twice then.
  if (_recent.size() > 32 && _recent.size() * 4 > _sorted.size()) {
    if (!_scannedUnfiled) {
      _scannedUnfiled = true;
      return Scan(place);
    }
    Rebuild();
  }
  int nearest = 0;
  float best = first;
  auto consider = [&](uint32_t i) {
    const float d = glm::distance(_points[i], place);
    if (d < best || (d == best && static_cast<int>(i) < nearest)) {
      nearest = static_cast<int>(i);
      best = d;
    }
  };
  for (uint32_t i : _recent) consider(i);
  const int32_t cx = Coordinate(place.x), cz = Coordinate(place.z);
  auto byCell = [](const Entry& e, uint64_t cell) { return e.cell < cell; };
  // Every point filed in a cell more than `ring` cells away across x or z lies at least
  // `ring` cells' width away: rings are looked at outwards until the best beats that
  // (with a margin for the rounding of the cells' edges).
  const float slack = 1e-6f * (std::abs(place.x) + std::abs(place.z));
  for (int32_t ring = 0;; ++ring) {
    for (int32_t dx = -ring; dx <= ring; ++dx) {
      const bool side = dx == -ring || dx == ring;  // a whole column of the ring, else its two ends
      const int32_t step = side || ring == 0 ? 1 : 2 * ring;
      for (int32_t dz = -ring; dz <= ring; dz += step) {
        const uint64_t cell = CellOf(cx + dx, cz + dz);
        for (auto it = std::lower_bound(_sorted.begin(), _sorted.end(), cell, byCell);
             it != _sorted.end() && it->cell == cell; ++it) {
          consider(it->index);
        }
      }
    }
    const float reach = static_cast<float>(ring) * _cell;
    if (best < reach * 0.999f - slack) break;
    // Far from every point: the rings would cost more than the list.
    const size_t width = 2 * static_cast<size_t>(ring) + 3;
    if (width * width > 4 * _points.size() + 64) return Scan(place);
  }
  return nearest;
}
