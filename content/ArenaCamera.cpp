#include "content/ArenaCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/ArenaPieces.h"
#include "content/LevelBounds.h"
#include "content/ScreenLayout.h"
#include "content/UnitTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/platform/Screen.h"
#include "game/arena/Tile.h"
#include "game/levels/LevelManager.h"

namespace content {

namespace {
// The level object in play: the level manager's container holds it and nothing else, and
// keeps only live objects (the past level goes at once), unlike a raw pointer to it.
engine::GameObject* CurrentLevelObject() {
  const Tarnkit::LevelManager* manager = Tarnkit::LevelManager::Instance;
  const engine::Transform* container = manager ? manager->gameContainer : nullptr;
  if (!container || container->childCount() == 0) return nullptr;
  return container->GetChild(0)->gameObject();
}
}  // namespace

void ArenaCamera::Update() {
  engine::GameObject* level = CurrentLevelObject();
  const glm::ivec2 screen(engine::Screen::width(), engine::Screen::height());
  if (level == _level.get() && screen == _screen) return;
  if (level != _level.get()) {
    _level = level;
    const LevelBounds* bounds = level ? level->GetComponent<LevelBounds>() : nullptr;
    _half = bounds ? std::optional<glm::vec2>(bounds->halfExtent) : std::nullopt;
  }
  _screen = screen;
  Place();
}

void ArenaCamera::Place() {
  const engine::GameObject* level = _level.get();
  if (!level || !_half) return;
  std::array<glm::vec3, 12> points = ArenaPoints(*_half);
  const glm::vec3 centre = level->transform()->position();
  for (glm::vec3& p : points) p += centre;
  const glm::quat look = engine::EulerToQuat({pitchDegrees, 0.0f, 0.0f});
  const float aspect = static_cast<float>(_screen.x) / static_cast<float>(_screen.y);
  const glm::vec3 at = FramePosition(points, look, verticalFovDegrees, aspect, ScreenLayout::ArenaViewport(_screen.x, _screen.y));
  transform()->SetPositionAndRotation(at, look);
}

std::array<glm::vec3, 12> ArenaCamera::ArenaPoints(glm::vec2 half) {
  const glm::vec2 outer = half + glm::vec2(ArenaLook::kWallThickness);
  const float floorBottom = ArenaLook::kFloorTop - ArenaLook::kFloorThickness;
  const float wallTop = ArenaLook::kWallHeight * 0.5f;
  // The tallest thing on a tile: a health bar over its unit (its centre, plus its half height).
  const float unitTop = ArenaLook::kTileHeight * 0.5f + UnitLook::kBarHeight * UnitLook::kScale + 0.3f;
  const glm::vec2 tiles = glm::max(half - glm::vec2(Tile::kGridStep * 0.5f), glm::vec2(0.0f));
  std::array<glm::vec3, 12> p;
  size_t n = 0;
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      p[n++] = {sx * outer.x, floorBottom, sz * outer.y};
      p[n++] = {sx * outer.x, wallTop, sz * outer.y};
      p[n++] = {sx * tiles.x, unitTop, sz * tiles.y};
    }
  }
  return p;
}

glm::vec3 ArenaCamera::FramePosition(std::span<const glm::vec3> points, glm::quat rotation, float fovDegrees,
                                     float aspect, glm::vec4 viewport) {
  const glm::vec3 across[2] = {rotation * glm::vec3(1.0f, 0.0f, 0.0f), rotation * glm::vec3(0.0f, 1.0f, 0.0f)};
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  const float tanV = std::tan(glm::radians(fovDegrees) * 0.5f);
  const float tanH = tanV * aspect;
  // The viewport's edges as slopes (across / ahead) in the camera's frame.
  const float lo[2] = {(2.0f * viewport.x - 1.0f) * tanH, (2.0f * viewport.y - 1.0f) * tanV};
  const float hi[2] = {(2.0f * viewport.z - 1.0f) * tanH, (2.0f * viewport.w - 1.0f) * tanV};
  // With the rotation fixed, a point p shows within the viewport along an axis a when
  // lo <= (p - c)·a / (p - c)·f <= hi, and both bounds are linear in the camera's place c:
  // c·a >= p·a - hi (p·f - c·f) and c·a <= p·a - lo (p·f - c·f). So the nearest depth c·f
  // at which every point fits, and the range of c·a left there, come in closed form.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  float needAtLeast[2] = {-kInf, -kInf};  // max over p of p·a - hi p·f
  float allowAtMost[2] = {kInf, kInf};    // min over p of p·a - lo p·f
  float depth = kInf;
  for (int i = 0; i < 2; ++i) {
    for (const glm::vec3& p : points) {
      const float a = glm::dot(p, across[i]);
      const float f = glm::dot(p, forward);
      needAtLeast[i] = std::max(needAtLeast[i], a - hi[i] * f);
      allowAtMost[i] = std::min(allowAtMost[i], a - lo[i] * f);
    }
    const float spread = std::max(hi[i] - lo[i], 1e-6f);
    depth = std::min(depth, (allowAtMost[i] - needAtLeast[i]) / spread);
  }
  if (points.empty() || !std::isfinite(depth)) return glm::vec3(0.0f);
  glm::vec3 at = forward * depth;
  for (int i = 0; i < 2; ++i) {
    const float from = needAtLeast[i] + hi[i] * depth;
    const float to = allowAtMost[i] + lo[i] * depth;
    at += across[i] * (0.5f * (from + to));
  }
  return at;
}

}  // namespace content
