// A joystick-driven character: it moves its rigid body relative to the camera's heading,
// turns smoothly towards where it goes, publishes its position and drives the "Velocity"
// of its animator. It stands apart from the tile game.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "framework/values/Values.h"

class PlayerController : public engine::Behaviour {
 public:
  Framework::JoystickValue* joystickData = nullptr;    ///< the stick input
  Framework::Vector3Value* playerPosition = nullptr;   ///< gets the world position every frame
  Framework::TransformValue* playerTransform = nullptr;  ///< gets this transform on creation
  engine::Ref<engine::Animator> animator;             ///< gets the float "Velocity"
  bool normalized = false;                            ///< the stick is scaled to length 1 first
  float speed = 100.0f;                  ///< acceleration (units/s²) at a stick of length 1
  float animationVelocityFactor = 1.0f;  ///< body speed to "Velocity"

  /// The animator parameter this drives.
  static constexpr const char* Velocity = "Velocity";

  bool Active() const { return active; }
  void SetActive(bool value) { active = value; }

  /// Publishes the transform, finds the rigid body (own object or below) and the main camera.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Reads the stick, sets the wanted acceleration and heading, publishes, animates.
  void Update() override;
  /// Pushes and turns the body (while active).
  void FixedUpdate() override;

  /// The stick turned into the camera's heading: with the camera's yaw y (degrees), pushing
  /// up moves along the camera's horizontal forward. `normalize` scales v to length 1 (and
  /// a length of 1e-5 or less to zero).
  static glm::vec2 CameraRelative(glm::vec2 stick, float cameraYawDegrees, bool normalize);

  glm::vec3 targetVelocity{0.0f};
  glm::quat targetRotation{0.0f, 0.0f, 0.0f, 0.0f};  ///< zero until the first move
  glm::vec2 inputDirection{0.0f};

 private:
  void OnJoystickMove(const Framework::JoystickInput& obj);

  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Camera> mainCam;
  bool active = true;
};
