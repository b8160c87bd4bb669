// On the camera: shakes its local position by the sum of the running impulses.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

/// Each LateUpdate writes rest + offset to the local position, on scaled game time (the
/// shake stands still while paused). Any local position other than the listener's own last
/// write is taken as the new rest, so other code may place the camera between frames; when
/// every impulse has died out the position is exactly the rest position again.
class CameraImpulseListener : public Behaviour {
 public:
  float gain = 1.0f;  ///< scales the summed offset (0 ignores impulses)

  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

  glm::vec3 restPosition() const { return _rest; }
  glm::vec3 currentOffset() const { return _offset; }  ///< as last written

 private:
  glm::vec3 _rest{0.0f};
  glm::vec3 _offset{0.0f};
  glm::vec3 _written{0.0f};  // the local position this listener last wrote
  bool _hasWritten = false;
};

}  // namespace engine
