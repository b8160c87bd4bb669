// Per-level set-up: puts the player's starting tiles on the ally side.
#pragma once

#include <vector>

#include "engine/core/Component.h"

struct Team;
class Tile;

class GameManager : public engine::Behaviour {
 public:
  const Team* allyteam = nullptr;
  const Team* enemyteam = nullptr;    ///< nothing reads it
  const Team* neutralTeam = nullptr;  ///< nothing reads it
  std::vector<Tile*> allyTiles;       ///< tiles that start on the player's side

  /// SetTeam(allyteam, true) on every tile of allyTiles, in order.
  void Start() override;
};
