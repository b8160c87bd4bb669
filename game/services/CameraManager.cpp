/*
 * Resolves the camera through a slot filled on Awake, falling back to the engine's main camera at
 * either missing link.
 */
#include "game/services/CameraManager.h"

#include "engine/render/Camera.h"

namespace Tarnkit {

void CameraManager::Awake() { _current = defaultCameraController; }

engine::Camera* CameraManager::CurrentCamera() {
  if (CameraController* c = _current.get()) {
    if (engine::Camera* cam = c->cam.get()) return cam;
  }
  return engine::Camera::main();
}

}  // namespace Tarnkit
