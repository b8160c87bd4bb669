// A set of tiles moving as one rigid body: captures the loose tiles it touches and bounces
// with a camera shake after a bump.
#pragma once

#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/arena/NearestPoint.h"

namespace engine {
class CameraImpulseSource;
class Collision;
class Rigidbody;
}  // namespace engine

struct Team;
class Tile;
class Unit;

/// Its tiles are below its own object; its rigid body (on its own object) reports contacts.
/// Touching an enemy tile starts a fight (see Fight) instead of a capture.
class TileGroup : public engine::Behaviour {
 public:
  /// Seconds of a fight in which nobody holds a target before it settles anyway.
  static constexpr float kStalemateSeconds = 2.0f;
  int Level = 0;  ///< total of every tile ever adopted; summed on creation

  /// Collects the active tiles below (hierarchy order), sums their levels, keeps only the
  /// first tile's label, showing the total. Overridable.
  void Awake() override;
  /// Takes the first tile's side.
  void Start() override;
  /// Gated by _canMove; starts the bounce while gliding; captures a touched tile (an enemy
  /// tile starts a fight instead).
  void OnCollisionEnter(const engine::Collision& collision) override;

  engine::Rigidbody* Rigidbody() const { return _rigidbody; }
  /// Stops the group, then applies `direction` as an impulse (velocity = direction / mass).
  void AddImpulseForce(glm::vec3 direction);
  /// Adopts `addedTile`: re-parents it, snaps it to the nearest group tile, reports the
  /// capture to the level manager, adds its level and relabels.
  void AddTile(Tile* addedTile);

  const std::vector<Tile*>& tiles() const { return _tiles; }
  const ::Team* team() const { return _team; }
  /// True while a ColisionBounce waits or runs.
  bool bouncePending() const { return _bounce.IsRunning(); }
  /// True while a fight against an enemy tile runs.
  bool fighting() const { return _fight.IsRunning(); }

 protected:
  glm::vec3 _speed{0.0f};  ///< the velocity the player's group wants (PlayerTileGroup)
  std::vector<Tile*> _tiles;
  std::unordered_set<const Tile*> _members;  // the tiles of _tiles, for a look-up per contact
  engine::Rigidbody* _rigidbody = nullptr;
  engine::CameraImpulseSource* _impulseSource = nullptr;
  const ::Team* _team = nullptr;

 private:
  engine::Routine ColisionBounce();
  /// One fight against `collidedTile`: movement off, every unit of both sides fights,
  /// then, once the enemy unit or all of ours have fallen, the levels decide: capture and
  /// revive, or the group goes over to the enemy side and the level is lost.
  engine::Routine Fight(Tile* collidedTile);
  /// AddTile; with `mayWin` false, emptying the level manager's registry does not win.
  void AdoptTile(Tile* addedTile, bool mayWin);
  /// The index in _tiles of the tile nearest to `place` by last frame's positions; the
  /// earlier tile on a tie.
  size_t NearestTile(glm::vec3 place);
  bool FightOver() const;
  /// A contact from the side (a wall), not from below (the floor).
  static bool HitsSideways(const engine::Collision& collision);
  /// No unit of the fight (living or not) holds a target.
  bool NobodyAiming() const;

  engine::RoutineHandle _bounce;
  engine::RoutineHandle _fight;
  // Kept for the fight's whole run; weak, since a level reload may take any unit away.
  engine::Ref<Unit> Enemy;
  std::vector<engine::Ref<Unit>> _player;
  // The tiles' positions filed for NearestTile, in _tiles order, under one stamp of the
  // tile positions (kept until the next frame copies new ones).
  NearestPoint _filed{5.0f};  // cells two grid steps wide: a touching tile is one step away
  uint64_t _filedStamp = 0;
};
