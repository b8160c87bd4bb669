/*
 * Builds the notice from the saved level number as it stands at the call, with the reason on a
 * second line.
 */
#include "game/levels/UnplayableLevel.h"

#include "game/levels/SaveManager.h"
#include "game/shared/Captions.h"

namespace Tarnkit {

void UnplayableLevel::Start() {
  if (engine::Text* t = message.get()) t->SetText(Message());
}

std::string UnplayableLevel::Message() const {
  return Captions::Get(Caption::CannotBePlayedFormat, std::to_string(SaveManager::saveContainer.progression.level)) + "\n" +
         reason;
}

}  // namespace Tarnkit
