// A camera rig's controller: converts between screen fractions and the camera's pixels, and
// moves and turns the rig at once or smoothly over a duration (game or real time).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class Camera;
}

namespace Tarnkit {

class CameraController : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> cam;  ///< when empty on creation: the first camera on the rig or below
  glm::vec3 startPosition{0.0f};    ///< the rig's world position on creation
  engine::RoutineHandle positionLerp;  ///< the running smooth move, if any
  engine::RoutineHandle rotationLerp;  ///< the running smooth turn, if any

  void Awake() override;

  /// (x × pixel width, y × pixel height); (0, 0) without a camera.
  glm::vec2 RatioToPixelPosition(glm::vec2 ratioBasedPosition) const;
  /// (x / pixel width, y / pixel height); an axis of 0 pixels (or no camera) answers 0.
  glm::vec2 PixelToRatioPosition(glm::vec2 pixelBasedPosition) const;
  /// The rig back to startPosition; the rotation and a running move are left alone.
  void ResetCamera();
  /// At once (a running smooth move keeps pulling), or smoothly over `duration`; a smooth
  /// request while one runs is ignored unless `overrideLerp`, which stops the running one.
  void MoveCamera(glm::vec3 target, bool isLerp, float duration, bool overrideLerp, bool isIgnoreTimeScale);
  /// As MoveCamera, for the rig's world rotation.
  void RotateCamera(glm::quat target, bool isLerp, float duration, bool overrideLerp, bool isIgnoreTimeScale);

 private:
  engine::Routine LerpPosition(glm::vec3 target, float duration, bool isIgnoreTimeScale);
  engine::Routine LerpRotation(glm::quat target, float duration, bool isIgnoreTimeScale);
};

}  // namespace Tarnkit
