/*
 * Fills a slot on a tile, either by instantiating a template there and calling Spawn on the new
 * tile, or by snapping an existing tile onto the slot's transform.
 */
#include "game/arena/TileSlot.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "game/arena/Tile.h"

Tile* TileSlot::SpawnTile() {
  if (!tileToSpawn) {
    std::fprintf(stderr, "TileSlot '%s': no tileToSpawn set\n", gameObject()->name().c_str());
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(*tileToSpawn, transform()->position(),
                                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f), transform()->parent());
  Tile* tile = go ? go->GetComponent<Tile>() : nullptr;
  if (!tile) {
    std::fprintf(stderr, "TileSlot '%s': template '%s' carries no Tile\n", gameObject()->name().c_str(),
                 tileToSpawn->name.c_str());
    return nullptr;
  }
  tile->Spawn();
  return tile;
}

void TileSlot::SnapTile() {
  if (tileToSnap) tileToSnap->SnapToTransform(transform());
}

void TileSlot::SnapTile(Tile* snap) {
  // Set before the null check, so a call with null marks the slot occupied as well.
  tileOcupied = true;
  if (snap) snap->SnapToTransform(transform());
}
