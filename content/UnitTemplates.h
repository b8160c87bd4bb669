// The units that stand on tiles, built from primitives: soldiers and turrets with their
// health bars, weapons and (soldiers) animated models.
#pragma once

#include <memory>
#include <string>

#include "engine/core/ObjectTemplate.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine

class HealthSystem;

namespace content {

struct UnitBlueprint;

/// Sizes of the unit models, in the unit's own units; the whole unit is drawn kScale times
/// bigger, so that it reads well from the arena camera's height. Not more: at 1.5 a turret's
/// muzzle reaches so near a neighbouring tile's unit that its bullet lands before it is ever
/// drawn.
struct UnitLook {
  static constexpr float kScale = 1.3f;
  static constexpr float kBarHeight = 2.1f;    ///< the health bar's centre above the tile top
  static constexpr float kSoldierHeight = 1.5f;
  static constexpr float kTurretHeight = 1.1f;
};

/// The materials unit models are built from; a skin swaps or recolours these before the
/// units are built (torso, arms, helmet, turret housing and dome also take the side's
/// colour through TeamTint).
struct UnitMaterials {
  std::shared_ptr<engine::Material> cloth;
  std::shared_ptr<engine::Material> skin;
  std::shared_ptr<engine::Material> gunMetal;
  std::shared_ptr<engine::Material> steel;
  std::shared_ptr<engine::Material> leather;  ///< boots, belt, pack, rifle stock
};
UnitMaterials& UnitLookMaterials();

/// Builds a unit of `blueprint` standing on the tile `tile` (in the current build). The root
/// stays unturned and carries the health bar, which faces the camera like the tile label;
/// its child with the Solider or Turret and the HealthSystem turns towards targets.
engine::GameObject* BuildUnit(engine::Transform* tile, const UnitBlueprint& blueprint);

/// The template of a catalogue kind ("soldier", …) for spawning a unit on its own; null
/// for an unknown name. Built on first use.
const engine::ObjectTemplate* UnitTemplate(const std::string& name);

/// A world-space bar (filled image and number) above `parent`, wired to `health`:
/// hidden until the first hit, raycasting off.
engine::GameObject* BuildHealthBar(engine::Transform* parent, HealthSystem* health);

}  // namespace content
