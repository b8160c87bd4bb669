// A set of tiles moving as one rigid body: captures the loose tiles it touches and bounces
// with a camera shake after a bump.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class CameraImpulseSource;
class Collision;
class Rigidbody;
}  // namespace engine

struct Team;
class Tile;

/// Its tiles are below its own object; its rigid body (on its own object) reports contacts.
class TileGroup : public engine::Behaviour {
 public:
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

 protected:
  /// Seam for the fight with an enemy tile (Team ID 2): the combat work fills it in. For
  /// now it does nothing, and the enemy tile is not captured.
  void StartFight(Tile* enemyTile);

  glm::vec3 _speed{0.0f};  ///< the velocity the player's group wants (PlayerTileGroup)
  std::vector<Tile*> _tiles;
  engine::Rigidbody* _rigidbody = nullptr;
  engine::CameraImpulseSource* _impulseSource = nullptr;
  const ::Team* _team = nullptr;

 private:
  engine::Routine ColisionBounce();

  engine::RoutineHandle _bounce;
};
