#include "content/Layers.h"

#include <algorithm>
#include <cstdio>

#include "content/Assets.h"
#include "engine/physics/Physics.h"
#include "game/shared/JsonAsset.h"

namespace content {

std::vector<int> Layers::HealthLayers() {
  std::vector<int> layers;
  try {
    for (const std::string& name : Teams::Names()) {
      const int layer = Teams::Find(name)->healthLayer;
      if (std::find(layers.begin(), layers.end(), layer) == layers.end()) layers.push_back(layer);
    }
  } catch (const AssetError& e) {
    // The level library says the same on screen; without teams there is nothing to fight.
    std::fprintf(stderr, "health layers not set: %s\n", e.what());
  }
  return layers;
}

void Layers::ConfigureCollisionMatrix() {
  // Walls never move, so wall-wall pairs are pointless work.
  engine::Physics::IgnoreLayerCollision(kWalls, kWalls, true);
  engine::Physics::IgnoreLayerCollision(kTiles, kTiles, false);
  engine::Physics::IgnoreLayerCollision(kTiles, kWalls, false);
  engine::Physics::IgnoreLayerCollision(kCoins, kCoins, true);

  const std::vector<int> health = HealthLayers();
  for (int h : health) {
    for (int other = 0; other < 32; ++other) engine::Physics::IgnoreLayerCollision(h, other, other != h);
  }
}

}  // namespace content
