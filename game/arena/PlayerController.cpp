/*
 * Turns the stick into a wanted acceleration and heading in Update, and applies them to the rigid
 * body in FixedUpdate. The two share targetVelocity and targetRotation, so each physics step uses
 * what the latest Update left there. Body, camera and animator are held as weak handles and
 * fetched again at each use, so a missing one only drops its own part.
 */
#include "game/arena/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/time/Time.h"

glm::vec2 PlayerController::CameraRelative(glm::vec2 v, float cameraYawDegrees, bool normalize) {
  if (normalize) {
    const float length = glm::length(v);
    v = length > 1e-5f ? v / length : glm::vec2(0.0f);
  }
  // The yaw is negated to turn the stick clockwise: at yaw 90, stick (0, 1) gives c = 0, s = -1
  // and so (1, 0), which Update maps to world +X.
  const float theta = -cameraYawDegrees * static_cast<float>(M_PI) / 180.0f;
  const float c = std::cos(theta), s = std::sin(theta);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void PlayerController::Awake() {
  if (playerTransform) playerTransform->SetValue(engine::Ref<engine::Transform>(transform()));
  rb = gameObject()->GetComponentInChildren<engine::Rigidbody>(true);
  mainCam = engine::Camera::main();
}

void PlayerController::OnEnable() {
  if (joystickData) joystickData->valueChanged.Add(this, &PlayerController::OnJoystickMove);
}

void PlayerController::OnDisable() {
  if (joystickData) joystickData->valueChanged.Remove(this, &PlayerController::OnJoystickMove);
}

void PlayerController::OnJoystickMove(const Framework::JoystickInput&) {}

void PlayerController::Update() {
  // A camera made after this character (or a new one) is found when it appears.
  if (!mainCam) mainCam = engine::Camera::main();
  engine::Camera* cam = mainCam.get();
  if (active && cam) {
    const glm::vec2 stick = joystickData ? joystickData->value().joystick : glm::vec2(0.0f);
    inputDirection = CameraRelative(stick, cam->transform()->eulerAngles().y, normalized);
    targetVelocity = glm::vec3(inputDirection.x, 0.0f, inputDirection.y) * speed;
  } else {
    // No camera means no heading to move by: the character stands rather than guessing.
    inputDirection = glm::vec2(0.0f);
    targetVelocity = glm::vec3(0.0f);
  }
  // Below this the last heading is kept, so the character goes on facing the way it moved when the
  // stick is let go.
  if (glm::length(targetVelocity) > 0.1f) {
    // A frame of 0.02 s turns a fifth of the way; from 0.1 s on the clamp stops the turn at the
    // goal.
    const float t = std::clamp(10.0f * engine::Time::deltaTime(), 0.0f, 1.0f);
    const glm::quat look = engine::LookRotation(targetVelocity, glm::vec3(0.0f, 1.0f, 0.0f));
    // The zero start has no direction to turn from: the first move starts from the goal.
    targetRotation = glm::length(targetRotation) > 0.0f ? engine::Slerp(targetRotation, look, t) : look;
  }
  if (playerPosition) playerPosition->SetValue(transform()->position());
  engine::Rigidbody* body = rb.get();
  if (engine::Animator* a = animator.get()) {
    a->SetFloat(Velocity, body ? glm::length(body->velocity()) * animationVelocityFactor : 0.0f);
  }
}

void PlayerController::FixedUpdate() {
  engine::Rigidbody* body = rb.get();
  if (!active || !body) return;
  body->AddForce(targetVelocity, engine::ForceMode::Acceleration);
  // Before the first move the rotation is all zeros and cannot be normalized, so the body gets the
  // identity instead.
  const float length = glm::length(targetRotation);
  body->SetRotation(length > 0.0f ? targetRotation / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}
