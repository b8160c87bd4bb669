#include "app/AutoplayBot.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/levels/LevelManager.h"
#include "game/shared/Team.h"

namespace app {

namespace {

const glm::vec3 kAxes[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

// Tiles the group would capture by touching them (enemy tiles mean a fight: left alone).
std::vector<Tile*> Targets() {
  std::vector<Tile*> out;
  Tarnkit::LevelManager* lm = Tarnkit::LevelManager::Instance;
  if (!lm) return out;
  for (Tile* t : engine::Engine::Current()->scene().FindObjectsOfType<Tile>()) {
    if (lm->IsRegistered(t) && t->Team() && !t->Team()->IsEnemy()) out.push_back(t);
  }
  return out;
}

}  // namespace

glm::vec3 AutoplayBot::ChooseDirection(int attempt) {
  auto* group = engine::Engine::Current()->scene().FindObjectOfType<PlayerTileGroup>();
  const std::vector<Tile*> targets = Targets();
  if (!group || targets.empty()) return glm::vec3(0.0f);
  // A throw sweeps a band as wide as the group along its axis: take the nearest target in
  // any band.
  const float reach = Tile::kGridStep * 0.5f + 1.2f;
  float best = std::numeric_limits<float>::max();
  glm::vec3 bestAxis(0.0f);
  for (const glm::vec3& axis : kAxes) {
    for (Tile* g : group->tiles()) {
      for (Tile* t : targets) {
        const glm::vec3 rel = t->transform()->position() - g->transform()->position();
        const float along = glm::dot(rel, axis);
        const float across = glm::length(rel - along * axis);
        if (along > 0.5f && across < reach && along < best) {
          best = along;
          bestAxis = axis;
        }
      }
    }
  }
  if (best < std::numeric_limits<float>::max() && attempt < 6) return bestAxis;
  // Nothing in line: move along the larger offset to the nearest target so that a later
  // throw finds it in line; after a few fruitless tries, shake things up at random.
  if (attempt >= 6 && attempt % 2 == 0) return kAxes[engine::Random::Range(0, 4)];
  const glm::vec3 from = group->tiles().front()->transform()->position();
  Tile* nearest = targets.front();
  for (Tile* t : targets) {
    if (glm::length(t->transform()->position() - from) < glm::length(nearest->transform()->position() - from)) {
      nearest = t;
    }
  }
  const glm::vec3 rel = nearest->transform()->position() - from;
  // Align the smaller offset first: moving along it brings the target into a band.
  if (std::abs(rel.x) < std::abs(rel.z)) return glm::vec3(rel.x >= 0 ? 1.0f : -1.0f, 0, 0);
  return glm::vec3(0, 0, rel.z >= 0 ? 1.0f : -1.0f);
}

void AutoplayBot::Update() {
  using engine::Input;
  switch (_step) {
    case Step::Idle: {
      if (_cooldown > 0) {
        --_cooldown;
        return;
      }
      if (!PlayerTileGroup::_canMove || PlayerTileGroup::_moving) return;
      const glm::vec3 axis = ChooseDirection(_attempt);
      if (axis == glm::vec3(0.0f)) return;
      // Screen right is world +X, screen up is world +Z.
      _from = glm::vec2(engine::Screen::width(), engine::Screen::height()) * 0.5f;
      _to = _from + glm::vec2(axis.x, axis.z) * kSwipePixels;
      Input::QueuePointerDown(_from);
      _step = Step::Pressed;
      return;
    }
    case Step::Pressed:
      Input::QueuePointerMove(_to);
      _step = Step::Dragged;
      return;
    case Step::Dragged:
      Input::QueuePointerUp(_to);
      _step = Step::Idle;
      _cooldown = 10;  // let the throw start before judging the board again
      ++_attempt;
      if (_attempt > 12) _attempt = 0;
      return;
  }
}

}  // namespace app
