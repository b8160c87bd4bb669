#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "app/ThrowPlanner.h"
#include "content/LevelBounds.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/levels/LevelManager.h"
#include "game/shared/Team.h"

namespace app {

namespace {

const glm::vec3 kAxes[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

// The level's bounds, found once per level: a level keeps one, and it goes with the level.
const content::LevelBounds* Bounds() {
  static engine::Ref<content::LevelBounds> found;
  engine::Scene& scene = engine::Engine::Current()->scene();
  if (!found || found->destroyPending() || found->gameObject()->destroyPending() || found->gameObject()->scene() != &scene) {
    found = scene.FindObjectOfType<content::LevelBounds>();
  }
  return found.get();
}

// The tiles still to take, split by what touching them does: a capture or a won fight
// (`targets`: neutral tiles, and enemy tiles whose level the group's reaches), or a lost
// fight (`threats`: enemy tiles above the group's level).
struct Board {
  std::vector<Tile*> targets;
  std::vector<Tile*> threats;
};

// The player's group, looked up again only when the one found has gone: a level has one.
PlayerTileGroup* PlayerGroup() {
  static engine::Ref<PlayerTileGroup> found;
  engine::Scene& scene = engine::Engine::Current()->scene();
  if (!found || found->destroyPending() || found->gameObject()->destroyPending() || found->gameObject()->scene() != &scene ||
      !found->gameObject()->activeInHierarchy()) {
    found = scene.FindObjectOfType<PlayerTileGroup>();
  }
  return found.get();
}

// The registered tiles in scene order, as a walk of the scene finds them. The list is put
// in that order once per level (the level's tiles are all made with it), and again only
// when it lacks a registered tile (a tile made later, or a new level); the registry has
// them all, so only their places in the tree are looked at, not the whole scene.
std::vector<Tile*> RegisteredTiles(const Tarnkit::LevelManager& lm) {
  static std::vector<engine::Ref<Tile>> known;
  auto covered = [&] {
    int registered = 0;
    for (const engine::Ref<Tile>& t : known) registered += t && lm.IsRegistered(t.get()) ? 1 : 0;
    return registered == lm.registeredTileCount();
  };
  if (!covered()) {
    std::vector<Tile*> tiles;
    for (const engine::Ref<Tile>& t : lm.registeredTiles()) {
      if (t && !t->destroyPending()) tiles.push_back(t.get());
    }
    engine::Engine::Current()->scene().SortInHierarchyOrder(tiles);
    known.assign(tiles.begin(), tiles.end());
  }
  std::vector<Tile*> out;
  for (const engine::Ref<Tile>& ref : known) {
    Tile* t = ref.get();
    if (t && !t->destroyPending() && t->gameObject()->activeInHierarchy() && lm.IsRegistered(t)) out.push_back(t);
  }
  return out;
}

Board ReadBoard(const PlayerTileGroup& group) {
  Board board;
  Tarnkit::LevelManager* lm = Tarnkit::LevelManager::Instance;
  if (!lm) return board;
  for (Tile* t : RegisteredTiles(*lm)) {
    if (!t->Team() || t->Team()->IsAlly()) continue;
    const bool strong = t->Team()->IsEnemy() && t->Level > group.Level;
    (strong ? board.threats : board.targets).push_back(t);
  }
  return board;
}

// The nearest of `tiles` in the path of a throw along `axis` of the group moved by `shift`
// (each group tile sweeps a band as wide as a tile), or null; `distance` is how far along.
Tile* NearestInPath(const PlayerTileGroup& group, const std::vector<Tile*>& tiles, glm::vec3 axis, float& distance,
                    glm::vec3 shift = glm::vec3(0.0f)) {
  const float reach = Tile::kGridStep * 0.5f + 1.2f;
  Tile* nearest = nullptr;
  distance = std::numeric_limits<float>::max();
  for (Tile* g : group.tiles()) {
    for (Tile* t : tiles) {
      const glm::vec3 rel = t->transform()->position() - g->transform()->position() - shift;
      const float along = glm::dot(rel, axis);
      const float across = glm::length(rel - along * axis);
      if (along > 0.5f && across < reach && along < distance) {
        distance = along;
        nearest = t;
      }
    }
  }
  return nearest;
}

// How far a throw along `axis` with nothing in its path carries the group: to the wall.
glm::vec3 ShiftToWall(const PlayerTileGroup& group, glm::vec3 axis) {
  const content::LevelBounds* bounds = Bounds();
  if (!bounds) return glm::vec3(0.0f);
  const float wall = (axis.x != 0.0f ? bounds->halfExtent.x : bounds->halfExtent.y) - Tile::kGridStep * 0.5f;
  float front = -std::numeric_limits<float>::max();
  for (Tile* g : group.tiles()) front = std::max(front, glm::dot(g->transform()->position(), axis));
  return std::max(0.0f, wall - front) * axis;
}

// The throws from the group moved by `shift` that meet a target with no lost fight on the
// way; the nearest such target's axis, or zero.
glm::vec3 SafeTargetAxis(const PlayerTileGroup& group, const Board& board, glm::vec3 shift, bool safe[4]) {
  float best = std::numeric_limits<float>::max();
  glm::vec3 bestAxis(0.0f);
  for (int i = 0; i < 4; ++i) {
    float toThreat = 0.0f;
    float toTarget = 0.0f;
    safe[i] = !NearestInPath(group, board.threats, kAxes[i], toThreat, shift);
    if (safe[i] && NearestInPath(group, board.targets, kAxes[i], toTarget, shift) && toTarget < best) {
      best = toTarget;
      bestAxis = kAxes[i];
    }
  }
  return bestAxis;
}

// The board on the arena's grid, for the planner; none without the level's bounds.
std::optional<glm::ivec2> PlannedThrow(const PlayerTileGroup& group, const Board& board) {
  const content::LevelBounds* bounds = Bounds();
  if (!bounds) return std::nullopt;
  const glm::vec2 half = bounds->halfExtent;
  auto cell = [&](const Tile* t) {
    const glm::vec3 p = t->transform()->position();
    return glm::ivec2(glm::round(glm::vec2(p.x + half.x, p.z + half.y) / Tile::kGridStep - 0.5f));
  };
  PlannerBoard plan;
  plan.size = glm::ivec2(glm::round(half * 2.0f / Tile::kGridStep));
  plan.groupLevel = group.Level;
  plan.walls = bounds->wallCells;
  for (const Tile* g : group.tiles()) plan.group.push_back(cell(g));
  for (const std::vector<Tile*>* list : {&board.targets, &board.threats}) {
    for (const Tile* t : *list) plan.tiles.push_back({cell(t), t->Level, t->Team()->IsEnemy()});
  }
  return FirstThrow(plan);
}

// A naive player's board: the nearest enemy tile as the one target and nothing to fear;
// none when no enemy is left.
std::optional<Board> NearestEnemyBoard(const PlayerTileGroup& group) {
  Tarnkit::LevelManager* lm = Tarnkit::LevelManager::Instance;
  if (!lm || group.tiles().empty()) return std::nullopt;
  const glm::vec3 from = group.tiles().front()->transform()->position();
  Tile* nearest = nullptr;
  for (Tile* t : RegisteredTiles(*lm)) {
    if (!t->Team() || !t->Team()->IsEnemy()) continue;
    if (!nearest || glm::length(t->transform()->position() - from) < glm::length(nearest->transform()->position() - from)) {
      nearest = t;
    }
  }
  if (!nearest) return std::nullopt;
  return Board{{nearest}, {}};
}

// The board is read only once the group stands still and every captured tile has landed
// (its box is off while it snaps): a group that still creeps, or a tile still on its way
// to its slot, would put the group a lane away from where the throw starts.
bool GroupSettled(const PlayerTileGroup& group) {
  if (group.Rigidbody() && glm::length(group.Rigidbody()->velocity()) > 0.5f) return false;
  for (Tile* t : group.tiles()) {
    if (t->BoxCollider() && !t->BoxCollider()->enabled()) return false;
  }
  return true;
}

}  // namespace

glm::vec3 AutoplayBot::ChooseDirection(int attempt, Strategy strategy) {
  // Between levels nothing is left to capture, frame after frame: no need to walk the scene.
  const Tarnkit::LevelManager* lm = Tarnkit::LevelManager::Instance;
  if (!lm || lm->registeredTileCount() == 0) return glm::vec3(0.0f);
  PlayerTileGroup* group = PlayerGroup();
  if (!group || group->tiles().empty() || !GroupSettled(*group)) return glm::vec3(0.0f);
  const std::optional<Board> naive =
      strategy == Strategy::NearestEnemyFirst ? NearestEnemyBoard(*group) : std::optional<Board>();
  const Board board = naive ? *naive : ReadBoard(*group);
  if (board.targets.empty()) return glm::vec3(0.0f);
  // The planned series of throws first (replanned after every throw, so a slide that did
  // not go as planned is taken from where it ended); the throws in line otherwise.
  // The plan rounds the group to cells, but a glide ends anywhere; a planned throw that
  // would graze a too-strong enemy from where the group really stands gives way to the
  // throws below, which measure from there.
  if (!naive) {
    if (const std::optional<glm::ivec2> step = PlannedThrow(*group, board)) {
      const glm::vec3 axis(step->x, 0.0f, step->y);
      float toThreat = 0.0f;
      if (!NearestInPath(*group, board.threats, axis, toThreat)) return axis;
    }
  }
  // A capture does not always stop a throw (the tile joins the moving group), so a throw
  // is safe only when no fight the group would lose lies anywhere on its path.
  bool safe[4];
  const glm::vec3 direct = SafeTargetAxis(*group, board, glm::vec3(0.0f), safe);
  if (direct != glm::vec3(0.0f) && attempt < 6) return direct;
  // Nothing safe in line: an empty throw to a wall from where a target is in line.
  for (int i = 0; i < 4 && attempt < 6; ++i) {
    float distance = 0.0f;
    if (!safe[i] || NearestInPath(*group, board.targets, kAxes[i], distance)) continue;
    bool safeThere[4];
    if (SafeTargetAxis(*group, board, ShiftToWall(*group, kAxes[i]), safeThere) != glm::vec3(0.0f)) return kAxes[i];
  }
  auto safeOr = [&](glm::vec3 wanted) {
    for (int i = 0; i < 4; ++i) {
      if (kAxes[i] == wanted && safe[i]) return wanted;
    }
    for (int i = 0; i < 4; ++i) {
      if (safe[i]) return kAxes[i];
    }
    return glm::vec3(0.0f);  // every way leads into a lost fight: wait
  };
  // Move along the larger offset to the nearest target so that a later throw finds it in
  // line; after a few fruitless tries, shake things up at random.
  if (attempt >= 6 && attempt % 2 == 0) return safeOr(kAxes[engine::Random::Range(0, 4)]);
  const glm::vec3 from = group->tiles().front()->transform()->position();
  Tile* nearest = board.targets.front();
  for (Tile* t : board.targets) {
    if (glm::length(t->transform()->position() - from) < glm::length(nearest->transform()->position() - from)) {
      nearest = t;
    }
  }
  const glm::vec3 rel = nearest->transform()->position() - from;
  // Align the smaller offset first: moving along it brings the target into a band.
  if (std::abs(rel.x) < std::abs(rel.z)) return safeOr(glm::vec3(rel.x >= 0 ? 1.0f : -1.0f, 0, 0));
  return safeOr(glm::vec3(0, 0, rel.z >= 0 ? 1.0f : -1.0f));
}

void AutoplayBot::Update() {
  using engine::Input;
  // The menu and the end-game windows come first; a swipe in progress finishes first.
  if (_step == Step::Idle && _flow.Step()) return;
  switch (_step) {
    case Step::Idle: {
      if (_cooldown > 0) {
        --_cooldown;
        return;
      }
      if (!PlayerTileGroup::_canMove || PlayerTileGroup::_moving) return;
      const glm::vec3 axis = ChooseDirection(_attempt, strategy);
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
      ++_throws;
      _step = Step::Idle;
      _cooldown = 10;  // let the throw start before judging the board again
      ++_attempt;
      if (_attempt > 12) _attempt = 0;
      return;
  }
}

}  // namespace app
