#include "content/ArenaCamera.h"

#include <algorithm>
#include <cmath>

#include "content/LevelBounds.h"
#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/platform/Screen.h"

namespace content {

void ArenaCamera::Update() {
  LevelBounds* bounds = engine::Engine::Current()->scene().FindObjectOfType<LevelBounds>();
  if (!bounds || bounds == _framed) return;
  _framed = bounds;
  const glm::vec2 half = bounds->halfExtent + glm::vec2(1.0f);  // the walls too
  const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  const float tanV = std::tan(glm::radians(verticalFovDegrees) * 0.5f);
  const float tanH = tanV * aspect;
  const float pitch = glm::radians(pitchDegrees);
  // Distance along the view line at which the arena's width and (foreshortened) depth fit.
  const float forWidth = half.x / tanH;
  const float forDepth = half.y * std::sin(pitch) / tanV;
  const float distance = margin * std::max(forWidth, forDepth);
  const glm::quat look = engine::EulerToQuat({pitchDegrees, 0.0f, 0.0f});
  const glm::vec3 forward = look * glm::vec3(0.0f, 0.0f, 1.0f);
  transform()->SetPositionAndRotation(-forward * distance, look);
}

}  // namespace content
