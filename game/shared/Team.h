// A side of the arena: the player's allies (ID 1), the enemy (ID 2) or a neutral side.
#pragma once

#include <string>

#include <glm/glm.hpp>

/// One data asset per side, made by designers and never changed by the game.
struct Team {
  int ID = 0;
  glm::vec4 color{1.0f};  ///< colour of the side's tiles, RGBA 0..1
  int healthLayer = 0;    ///< physics layer (0..31) of the side's health systems
  std::string name;       ///< the asset's name ("ally", "enemy", "neutral")

  bool IsAlly() const { return ID == 1; }
  bool IsEnemy() const { return ID == 2; }
};
