// The arena's surfaces: the tile, wall and floor materials and the floor's picture. Skins
// swap looks here: every tile and wall takes its colours and bevel from these materials.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Image2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content {

struct ArenaArt {
  static constexpr float kTileBevel = 0.3f;  ///< world units of rounded rim on a tile's top
  static constexpr float kTileCorner = 0.09f;  ///< corner radius, in tile widths
  static constexpr glm::vec4 kWall{0.30f, 0.34f, 0.48f, 1.0f};
  static constexpr glm::vec4 kFloor{0.60f, 0.76f, 0.68f, 1.0f};     ///< multiplies the floor picture
  static constexpr glm::vec4 kSkyTop{0.46f, 0.66f, 0.93f, 1.0f};    ///< the camera's gradient
  static constexpr glm::vec4 kSkyBottom{0.20f, 0.30f, 0.55f, 1.0f};
  static constexpr float kFloorPictureCells = 2.0f;  ///< grid cells across one repeat of the picture
};

/// The tiles' body: a unit box with rounded upright edges (the tile model scales it).
std::shared_ptr<engine::Mesh> TileMesh();
/// The tiles' shared material ("Tile" shader); each tile makes its own instance when its
/// colours change.
std::shared_ptr<engine::Material> TileMaterial();
std::shared_ptr<engine::Material> WallMaterial();
/// The floor: a lit material with the repeating floor picture, tiled `repeats` times over
/// the floor's top (width, depth).
std::shared_ptr<engine::Material> FloorMaterial(glm::vec2 repeats);
/// Two by two soft-edged cells in two close greys with faint grain: the floor's picture.
const engine::Image2D& FloorPicture();

}  // namespace content
