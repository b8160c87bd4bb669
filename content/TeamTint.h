// Colours a unit's marked parts in the colour of the side it fights for.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace content {

/// The side is read from the health system's layer (Tile::SetTeam moves it), so a unit
/// whose tile changes side turns colour with it, as it does when the player equips a unit
/// skin (UnitColour). Two integer compares a frame.
class TeamTint : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> healthObject;      ///< whose layer names the side
  std::vector<engine::Ref<engine::MeshRenderer>> parts;  ///< take the side's colour

  void Update() override;

 private:
  int _seenLayer = -1;
  int _seenSkins = -1;  // SkinShop::Version() of the colour shown
};

}  // namespace content
