#include "content/Layers.h"

#include "engine/physics/Physics.h"

namespace content {

void Layers::ConfigureCollisionMatrix() {
  // Walls never move, so wall-wall pairs are pointless work.
  engine::Physics::IgnoreLayerCollision(kWalls, kWalls, true);
  engine::Physics::IgnoreLayerCollision(kTiles, kTiles, false);
  engine::Physics::IgnoreLayerCollision(kTiles, kWalls, false);
}

}  // namespace content
