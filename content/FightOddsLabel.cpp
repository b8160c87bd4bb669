#include "content/FightOddsLabel.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/shared/Team.h"

namespace content {

glm::vec4 FightOddsLabel::ColorFor(const Tile& tile, const PlayerTileGroup* group, glm::vec4 resting) {
  // Only a loose enemy tile is fought; once taken (or when it took the group) it is no foe.
  if (!group || !tile.Team() || !tile.Team()->IsEnemy() || tile.transform()->parent() == group->transform()) {
    return resting;
  }
  return GroupWins(group->Level, tile.Level) ? kCanWin : kWouldLose;
}

void FightOddsLabel::Update() {
  if (!_group) _group = engine::Engine::Current()->scene().FindObjectOfType<PlayerTileGroup>();
  if (!_tile) _tile = gameObject()->GetComponent<Tile>();
  Tile* tile = _tile.get();
  if (!tile || !plate) return;
  const glm::vec4 color = ColorFor(*tile, _group.get(), restingPlate);
  if (color == _shown) return;
  _shown = color;
  plate->SetColor(color);
}

}  // namespace content
