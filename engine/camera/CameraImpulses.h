// The impulses (camera shakes) alive in one engine: sources post them, listeners sum them.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Subsystem.h"

namespace engine {

class Engine;

/// One shake: a decaying oscillation along `velocity`, on scaled game time.
struct CameraImpulse {
  glm::vec3 velocity{0.0f};  ///< direction and size of the first swing, world units
  double startTime = 0.0;    ///< scaled game time of its start, seconds
  float duration = 0.2f;     ///< seconds until it has died out
  float frequency = 8.0f;    ///< swings per second
};

/// Per-engine list of running impulses, made on first use (GetSubsystem). Impulses that
/// have died out are dropped when the offset is next asked for.
class CameraImpulses : public Subsystem {
 public:
  explicit CameraImpulses(Engine&) {}

  /// Adds an impulse; a non-positive or non-finite duration is refused with a message.
  void Add(const CameraImpulse& impulse);
  /// The summed offset at scaled game time `time`; exactly zero when none is alive.
  glm::vec3 OffsetAt(double time);
  /// Impulses not yet dropped.
  size_t activeCount() const { return _impulses.size(); }
  /// Forgets every impulse (a scene change).
  void OnSceneUnloaded() override { _impulses.clear(); }

  /// The signal of one impulse `t` seconds after its start (zero outside 0..duration).
  static glm::vec3 Evaluate(const CameraImpulse& impulse, double t);

 private:
  std::vector<CameraImpulse> _impulses;
};

}  // namespace engine
