/*
 * Records where a moving object has been as time-stamped points, oldest first, and keeps a shared
 * list of awakened trails, which each trail leaves on destruction.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace engine {

std::vector<TrailRenderer*>& TrailRenderer::Registry() {
  static std::vector<TrailRenderer*> trails;
  return trails;
}

TrailRenderer::~TrailRenderer() {
  if (_registered) std::erase(Registry(), this);
}

void TrailRenderer::Awake() {
  if (!_registered) Registry().push_back(this);
  _registered = true;
}

void TrailRenderer::OnEnable() { Record(Time::time()); }

void TrailRenderer::LateUpdate() { Record(Time::time()); }

void TrailRenderer::Clear() { _points.clear(); }

void TrailRenderer::Record(double now) {
  // Expiry comes before the emitting test so that a trail that has stopped emitting still shrinks;
  // with time 0.5, a point recorded at 2.0 goes once now passes 2.5.
  std::erase_if(_points, [&](const Point& p) { return now - p.time > static_cast<double>(time); });
  if (!emitting || !gameObject()) return;
  const glm::vec3 here = transform()->position();
  // The ribbon is drawn on to the object itself, so only points this far apart are kept.
  if (!_points.empty() && glm::distance(_points.back().position, here) < minVertexDistance) return;
  _points.push_back({here, now});
}

}  // namespace engine
