#include "game/levels/UnplayableLevel.h"

#include "game/levels/SaveManager.h"

namespace Tarnkit {

void UnplayableLevel::Start() {
  if (engine::Text* t = message.get()) t->SetText(Message());
}

std::string UnplayableLevel::Message() const {
  return "Level " + std::to_string(SaveManager::saveContainer.progression.level) + " cannot be played.\n" + reason;
}

}  // namespace Tarnkit
