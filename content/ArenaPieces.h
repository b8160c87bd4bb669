// Builders of the arena's objects: tiles (body, label, slots), tile groups and walls.
// They add to the current build (an Instantiate or a scene build), so everything wakes
// together once the whole tree stands.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"

struct Team;
class Tile;
class TileGroup;
struct JoystickRef;

namespace content {

struct UnitBlueprint;

/// Looks of the arena, shared by every level.
struct ArenaLook {
  static constexpr float kTileSize = 2.4f;      ///< body and collider width; 0.1 gap on the grid
  static constexpr float kTileHeight = 0.4f;
  /// The level label: a dark plate with white text (readable on every side's colour), as
  /// wide as the tile leaves room for, standing just in front of the tile's near edge and
  /// low, so that the unit on the tile stays in view above it.
  static constexpr float kLabelWidth = 2.3f;
  static constexpr float kLabelHeight = 0.8f;
  static constexpr float kLabelLift = -0.2f;    ///< the label's centre above the tile's centre
  static constexpr float kLabelFront = -1.5f;  ///< and in front of it (the near edge is at -1.2)
  static constexpr glm::vec4 kLabelPlate{0.06f, 0.07f, 0.13f, 0.82f};
  static constexpr glm::vec4 kLabelText{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr float kWallThickness = 1.0f;
  static constexpr float kWallHeight = 1.2f;     ///< centred on the tiles' middle
  static constexpr float kFloorThickness = 0.2f;
  static constexpr float kFloorTop = -kTileHeight * 0.5f;  ///< the floor's top, under the tiles
};

/// The slot template: a small object with a TileSlot (made by UpdateTileSlotsAvailability).
const engine::ObjectTemplate& TileSlotTemplate();

/// A tile of `team` and `level` under `parent` at `localPosition`: a box collider on the tile
/// layer, a model with the tile-shaded body, a "LVL n" label facing the camera, four slots,
/// and a unit of `unit` standing on it (none when null).
Tile* BuildTile(engine::Transform* parent, glm::vec3 localPosition, const Team* team, int level,
                const UnitBlueprint* unit = nullptr);

/// How the player's group is steered.
struct Steering {
  bool joystick = false;            ///< false: swipes
  JoystickRef* joystickRef = nullptr;
};

/// A group object at `position` (its first tile's place) with a rigid body and a camera
/// impulse source; the player's group gets a PlayerTileGroup, others a TileGroup. Add the
/// tiles as children before the build ends.
engine::GameObject* BuildGroupObject(engine::Transform* parent, glm::vec3 position, bool player,
                                     const Steering& steering);

/// Four walls around a rectangle of half extents `half` (x, z), with a floor under it.
void BuildArenaWalls(engine::Transform* parent, glm::vec2 half);
/// A block of wall filling one grid cell at `centre` (local to `parent`).
void BuildWallBlock(engine::Transform* parent, glm::vec3 centre);

}  // namespace content
