/*
 * Moves and turns the camera rig, at once or through a coroutine, and converts between pixels and
 * screen ratios. Position and rotation have separate handles, so a move and a turn can overlap. A
 * routine clears its handle when it finishes, which lets the next request start.
 */
#include "game/services/CameraController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

namespace Tarnkit {

namespace {

// A size of 0 gives 0 instead of a division by zero.
float Ratio(float pixels, int size) { return size > 0 ? pixels / static_cast<float>(size) : 0.0f; }

// Unscaled time lets a lerp proceed while the time scale is 0.
float FrameDelta(bool isIgnoreTimeScale) {
  return isIgnoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
}

}  // namespace

void CameraController::Awake() {
  if (!cam) cam = gameObject()->GetComponentInChildren<engine::Camera>(true);
  // ResetCamera returns here; the rotation is not stored.
  startPosition = transform()->position();
}

glm::vec2 CameraController::RatioToPixelPosition(glm::vec2 p) const {
  const engine::Camera* c = cam.get();
  if (!c) return glm::vec2(0.0f);
  return {p.x * static_cast<float>(c->pixelWidth()), p.y * static_cast<float>(c->pixelHeight())};
}

glm::vec2 CameraController::PixelToRatioPosition(glm::vec2 p) const {
  const engine::Camera* c = cam.get();
  if (!c) return glm::vec2(0.0f);
  return {Ratio(p.x, c->pixelWidth()), Ratio(p.y, c->pixelHeight())};
}

void CameraController::ResetCamera() { transform()->SetPosition(startPosition); }

void CameraController::MoveCamera(glm::vec3 target, bool isLerp, float duration, bool overrideLerp,
                                  bool isIgnoreTimeScale) {
  if (!isLerp) {
    transform()->SetPosition(target);
    return;
  }
  if (positionLerp.IsRunning()) {
    // Without the override a new target is dropped, not queued, while a move is running.
    if (!overrideLerp) return;
    StopCoroutine(positionLerp);
    positionLerp = {};
  }
  positionLerp = StartCoroutine(LerpPosition(target, duration, isIgnoreTimeScale));
}

void CameraController::RotateCamera(glm::quat target, bool isLerp, float duration, bool overrideLerp,
                                    bool isIgnoreTimeScale) {
  if (!isLerp) {
    transform()->SetRotation(target);
    return;
  }
  if (rotationLerp.IsRunning()) {
    if (!overrideLerp) return;
    StopCoroutine(rotationLerp);
    rotationLerp = {};
  }
  rotationLerp = StartCoroutine(LerpRotation(target, duration, isIgnoreTimeScale));
}

// Each frame eases from where the rig is now, so the move starts fast and slows down; it
// lands exactly on the target when the progress reaches the duration.
engine::Routine CameraController::LerpPosition(glm::vec3 target, float duration, bool isIgnoreTimeScale) {
  float progress = 0.0f;
  // A duration of 0 or less skips the loop and its division, and the rig goes straight to the
  // target.
  while (!(progress >= duration)) {
    progress += FrameDelta(isIgnoreTimeScale);
    const float k = std::clamp(progress / duration, 0.0f, 1.0f);
    // For a 1 second move in frames of 0.25, k is 0.25, 0.5, 0.75 and 1, leaving 75%, 37.5%, about
    // 9.4% and 0% of the distance.
    transform()->SetPosition(glm::mix(transform()->position(), target, k));
    co_await engine::NextFrame{};
  }
  transform()->SetPosition(target);
  positionLerp = {};
}

engine::Routine CameraController::LerpRotation(glm::quat target, float duration, bool isIgnoreTimeScale) {
  float progress = 0.0f;
  while (!(progress >= duration)) {
    progress += FrameDelta(isIgnoreTimeScale);
    const float k = std::clamp(progress / duration, 0.0f, 1.0f);
    const glm::quat from = transform()->rotation();
    // Normalised linear interpolation along the shorter way round.
    const glm::quat to = glm::dot(from, target) < 0.0f ? -target : target;
    // A quaternion and its negative are the same rotation, so the sign flip changes just the path.
    // The blend of two unit quaternions can be shorter than 1 and must be normalised to remain a
    // rotation.
    transform()->SetRotation(glm::normalize(from * (1.0f - k) + to * k));
    co_await engine::NextFrame{};
  }
  // Sets the exact target, also when the loop did not run.
  transform()->SetRotation(target);
  rotationLerp = {};
}

}  // namespace Tarnkit
