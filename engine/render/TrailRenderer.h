// A ribbon behind a moving object: world positions recorded as the transform moves, each
// kept for `time` seconds, drawn facing the camera and narrowing from start to end width.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Image2D.h"

namespace engine {

class TrailRenderer : public Behaviour {
 public:
  struct Point {
    glm::vec3 position;
    double time;  ///< scaled game time when recorded
  };

  ~TrailRenderer() override;
  static const std::vector<TrailRenderer*>& all() { return Registry(); }

  float time = 0.5f;          ///< seconds a point stays
  float startWidth = 0.2f;    ///< at the object, world units
  float endWidth = 0.0f;      ///< at the oldest point
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance = 0.05f;  ///< a new point only after moving this far
  bool emitting = true;             ///< false: no new points, old ones still fade
  const Image2D* texture = nullptr;

  /// Forgets every recorded point (a pooled bullet calls it before it flies again).
  void Clear();
  const std::vector<Point>& points() const { return _points; }
  int positionCount() const { return static_cast<int>(_points.size()); }

  /// Records the current position and drops expired points (LateUpdate does it).
  void Record(double now);

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  static std::vector<TrailRenderer*>& Registry();
  std::vector<Point> _points;  // oldest first
  bool _registered = false;
};

}  // namespace engine
