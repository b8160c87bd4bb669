// The perspective camera: what part of the world is drawn, and conversions between world,
// viewport (0..1, y up) and screen (pixels, y up) positions.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/math/Ray.h"

namespace engine {

/// Gradient clears to a vertical blend from `backgroundColor` (top) to
/// `backgroundBottomColor`.
enum class CameraClearFlags { SolidColor, Depth, Nothing, Gradient };

/// Looks along its transform's +Z with +Y up (left-handed world). Viewport and screen
/// points carry in z the distance in world units in front of the camera, along its forward.
class Camera : public Behaviour {
 public:
  ~Camera() override;

  /// The first enabled camera tagged "MainCamera", else the first enabled camera, else null.
  static Camera* main();
  /// Every awake camera, in the order they woke.
  static const std::vector<Camera*>& allCameras() { return Registry(); }

  float fieldOfView = 60.0f;     ///< vertical, degrees
  float nearClipPlane = 0.3f;    ///< world units
  float farClipPlane = 1000.0f;  ///< world units
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  glm::vec4 backgroundBottomColor{0.10f, 0.16f, 0.28f, 1.0f};  ///< with CameraClearFlags::Gradient
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float depth = 0.0f;            ///< cameras draw from low to high depth
  /// The part of the screen drawn into, in viewport units (x, y, width, height).
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
  uint32_t cullingMask = 0xffffffffu;  ///< layers drawn (bit per layer)

  /// Drawn size in pixels: the rect times the screen size, whole pixels.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  glm::mat4 worldToCameraMatrix() const;  ///< view matrix (ignores the transform's scale)
  glm::mat4 projectionMatrix() const;     ///< left-handed, clip z in -1..1
  glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
  glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
  /// From the near plane through the pixel, direction unit length.
  Ray ScreenPointToRay(glm::vec2 screen) const;
  Ray ViewportPointToRay(glm::vec2 viewport) const;

  void Awake() override;

 private:
  static std::vector<Camera*>& Registry();
  bool _registered = false;
};

}  // namespace engine
