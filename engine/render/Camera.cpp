/*
 * Keeps a list of awake cameras, from which the main one is picked, and converts positions between
 * world, viewport and screen space. World points pass through the view and projection matrices to
 * the viewport, then through rect to pixels; the way back uses the field of view directly instead
 * of inverting a matrix. Nothing is cached, so a changed field, transform or screen size counts
 * from the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace engine {

std::vector<Camera*>& Camera::Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}

Camera::~Camera() {
  if (_registered) std::erase(Registry(), this);
}

void Camera::Awake() {
  if (!_registered) Registry().push_back(this);
  _registered = true;
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Registry()) {
    if (!c->isActiveAndEnabled() || c->destroyPending()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

int Camera::pixelWidth() const {
  // At least one pixel, which keeps the division in aspect() away from zero. Half a 1281-pixel
  // screen is 640.5 and rounds to 641.
  return std::max(1, static_cast<int>(std::lround(rect.z * static_cast<float>(Screen::width()))));
}

int Camera::pixelHeight() const {
  return std::max(1, static_cast<int>(std::lround(rect.w * static_cast<float>(Screen::height()))));
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
  return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
  // GL's clip space is itself left-handed (z into the screen), so a left-handed view maps
  // straight onto it.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix() * view;
  // A point exactly in the camera's plane has no projection; report the centre.
  if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, view.z};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Behind the camera w is negative and the division mirrors x and y, so callers must check that z
  // is positive before treating the point as visible.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
  // Undoes the projection by scaling with the distance z. At 90 degrees and aspect 1, viewport x
  // 0.75 at z 2 gives view x (1.5 - 1) * 1 * 1 * 2 = 1. At z 0 every point collapses onto the
  // camera's position.
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float z = viewport.z;
  const glm::vec3 view((viewport.x * 2.0f - 1.0f) * tanHalf * aspect() * z, (viewport.y * 2.0f - 1.0f) * tanHalf * z, z);
  const Transform* t = transform();
  return t->position() + t->rotation() * view;
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 v) const {
  // With rect x 0.5 and width 0.5 on an 800-pixel screen, viewport x 0.5 becomes (0.5 + 0.25) *
  // 800 = 600.
  return {(rect.x + v.x * rect.z) * static_cast<float>(Screen::width()),
          (rect.y + v.y * rect.w) * static_cast<float>(Screen::height()), v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 s) const {
  return {(s.x / static_cast<float>(Screen::width()) - rect.x) / rect.z,
          (s.y / static_cast<float>(Screen::height()) - rect.y) / rect.w, s.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
  const glm::vec3 nearPoint = ViewportToWorldPoint(glm::vec3(viewport, nearClipPlane));
  const glm::vec3 farther = ViewportToWorldPoint(glm::vec3(viewport, nearClipPlane + 1.0f));
  // Off the centre, the two points lie more than one unit apart, hence the normalize.
  return {nearPoint, glm::normalize(farther - nearPoint)};
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  return ViewportPointToRay(glm::vec2(ScreenToViewportPoint(glm::vec3(screen, 0.0f))));
}

}  // namespace engine
