#include "content/FightOddsLabel.h"

#include "engine/core/Engine.h"
#include "engine/ui/TextComponent.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/shared/Team.h"

namespace content {

glm::vec4 FightOddsLabel::ColorFor(const Tile& tile, const PlayerTileGroup* group) {
  // Only a loose enemy tile is fought; once taken (or when it took the group) it is no foe.
  if (!group || !tile.Team() || !tile.Team()->IsEnemy() || tile.transform()->parent() == group->transform()) {
    return kNoFight;
  }
  return GroupWins(group->Level, tile.Level) ? kCanWin : kWouldLose;
}

void FightOddsLabel::Update() {
  if (!_group) _group = engine::Engine::Current()->scene().FindObjectOfType<PlayerTileGroup>();
  Tile* tile = gameObject()->GetComponent<Tile>();
  if (!tile || !tile->levelText()) return;
  const glm::vec4 color = ColorFor(*tile, _group.get());
  if (color == _shown) return;
  _shown = color;
  tile->levelText()->SetColor(color);
}

}  // namespace content
