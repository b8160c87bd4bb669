/*
 * Gives the listed tiles the ally team at start, skipping null entries.
 */
#include "game/arena/GameManager.h"

#include "game/arena/Tile.h"

void GameManager::Start() {
  for (Tile* tile : allyTiles) {
    if (tile) tile->SetTeam(allyteam, true);
  }
}
