// Names the scene's current camera controller in a process-wide slot, so code without a
// reference (the world coins' flight target) finds the camera.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/services/CameraController.h"

namespace engine {
class Camera;
}

namespace Tarnkit {

class CameraManager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<CameraController>> cameraControllers;  ///< the designer's list; not read
  engine::Ref<CameraController> defaultCameraController;        ///< current once this is created

  /// The current controller: a weak handle, so a controller gone with its scene reads null.
  static CameraController* CurrentCameraController() { return _current.get(); }
  /// The current controller's camera, else the main camera (null when there is neither).
  static engine::Camera* CurrentCamera();

  void Awake() override;

 private:
  static inline engine::Ref<CameraController> _current;
};

}  // namespace Tarnkit
