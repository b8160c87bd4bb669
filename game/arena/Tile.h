// A square platform piece of the arena: its side, level label, colour, slots and small
// animations (spawn, snap, bounce).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Object.h"

namespace engine {
class BoxCollider;
class MeshRenderer;
class Rigidbody;
class TextComponent;
struct ObjectTemplate;
}  // namespace engine

struct Team;
class TileSlot;
class TilePositions;
class HealthSystem;
class Unit;

/// Tiles lie on a 2.5-unit grid along world X and Z. Fields are set by content (the
/// editor); the parts below `private:` are found on creation.
class Tile : public engine::Behaviour, public engine::TransformWatcher {
 public:
  static constexpr float kGridStep = 2.5f;  ///< world units between neighbouring tiles

  engine::GameObject* _lvlHolder = nullptr;  ///< the level label, shown and hidden as one
  int Level = 1;                             ///< on a group's first tile: the group's total
  engine::Transform* model = nullptr;        ///< the visual child the animations scale
  int tileLayerMask = 0;                     ///< physics layers of tiles (the slot probe)
  const engine::ObjectTemplate* tileSlotPrefab = nullptr;
  TileSlot* rightTileSlot = nullptr;     ///< +X side
  TileSlot* leftTileSlot = nullptr;      ///< -X side
  TileSlot* forwardTileSlot = nullptr;   ///< +Z side
  TileSlot* backwardTileSlot = nullptr;  ///< -Z side
  float stretchDuration = 0.1f;          ///< bounce: stretch length and delay of the return
  float shrinkDuration = 0.2f;           ///< bounce: return length
  float bounceStrenght = 1.25f;          ///< bounce: X factor and Z divisor of the stretch
  const ::Team* _team = nullptr;         ///< the tile's side; must be set

  /// Finds the label text, writes "LVL n", finds body, box and renderer, shows the side
  /// colour at once. Overridable.
  void Awake() override;
  /// Registers with the level manager unless on the ally side.
  void Start() override;
  /// The world position as of the latest frame (kept by TilePositions while enabled; a
  /// disabled tile keeps its last one).
  glm::vec3 worldPos() const;
  /// worldPos is kept by TilePositions, which keeps the enabled tiles.
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformChanged(engine::Transform& changed) override;
  /// Leaves the level manager's registry: a destroyed tile cannot be captured.
  void OnDestroy() override;

  /// Pop-in of `model`: scale 0 to 1 over 0.5 s (OutElastic, amplitude 0.5).
  void Spawn();
  /// Snaps `tileToSnap` onto the nearest of this tile's slots (right, left, forward,
  /// backward; ties keep the earlier). Does nothing for this tile itself.
  void SnapATile(Tile* tileToSnap);
  /// Moves this tile onto `t` (fixed in the parent's space) over 0.35 s, collider off. A
  /// slot of a tile that is itself still snapping counts from that tile's landing place, so
  /// every capture lands on the group's grid. While the tile moves, a stand-in of its box
  /// holds the landing place in the parent's body: walls and tiles meet the group's final
  /// shape from the moment of capture.
  void SnapToTransform(engine::Transform* t);
  /// True from SnapToTransform until the tile has landed.
  bool snapping() const { return _snapping; }
  /// Where the tile rests in its parent's space: its landing place while it snaps, its
  /// local position otherwise.
  glm::vec3 RestLocalPosition() const;
  /// Probes the four sides: removes the slot of a side taken by a tile, makes a new slot
  /// from tileSlotPrefab on a free side.
  void UpdateTileSlotsAvailability();
  /// Squash and return of `model`, rest scale from this tile's own local scale.
  void Bounce();
  /// Instant: sets "_EmptyColor". Otherwise "_FillColor" and the fill tween of
  /// "_ProgressBorder" to 1 over 0.3 s.
  void ChangeColor(glm::vec4 color, bool instant);
  /// Puts the tile on side `t`, recolours it and moves its health system (if any) to the
  /// side's health layer.
  void SetTeam(const ::Team* t, bool instant);
  /// Sets Level and, once the label text is known, rewrites it.
  void SetLevel(int l);
  /// Shows (true) or hides (false) the level label.
  void HideLeveel(bool val);

  /// Sends the tile's unit (looked up afresh) into a fight against `EnemyTeam` and returns
  /// it; null when the tile carries no unit.
  Unit* Fight(const ::Team* EnemyTeam);
  /// After a won fight, while movement is allowed: the unit is revived and stops fighting.
  void Respawn();
  /// The unit found on creation (null when the tile carries none or it has gone).
  Unit* AssignedUnit() const;

  engine::Rigidbody* Rigidbody() const { return _rigidbody; }
  engine::BoxCollider* BoxCollider() const { return _boxCollider; }
  engine::MeshRenderer* MeshRenderer() const { return _meshRenderer; }
  const ::Team* Team() const { return _team; }
  /// The label text found on creation (null when the holder has none).
  engine::TextComponent* levelText() const { return _lvlText; }

 private:
  friend class TilePositions;
  int _positionSlot = -1;  // place in TilePositions while enabled
  glm::vec3 _worldPos{0.0f};  // worldPos, unless TilePositions works it out from its group's
  TilePositions* _positions = nullptr;
  std::vector<engine::TransformWatch> _chainWatches;  // on the transforms up to the root
  void OnSnapFinished();
  void HoldLandingPlace(engine::Transform* parent, glm::vec3 target);
  void ReleaseLandingPlace(bool now);

  bool _snapping = false;
  glm::vec3 _snapTarget{0.0f};               // in the parent's space
  engine::Ref<engine::GameObject> _standIn;  // the box holding the landing place

  engine::TextComponent* _lvlText = nullptr;
  engine::Ref<Unit> _assignedUnit;  // a weak handle: a unit can go before its tile
  engine::Ref<HealthSystem> _healthSystem;  // the last one HealthLayer() found
  HealthSystem* HealthLayer();
  engine::Rigidbody* _rigidbody = nullptr;
  engine::BoxCollider* _boxCollider = nullptr;
  engine::MeshRenderer* _meshRenderer = nullptr;
};
