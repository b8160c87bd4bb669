// Stands in a catalogue place whose level cannot be played (its file or its catalogue
// entry does not read): the place is kept, so every later level keeps its number, and the
// player is told why and goes on to the next level (LevelManager::SkipLevel).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Tarnkit {

/// On the root of the stand-in level, beside its `Level`.
class UnplayableLevel : public engine::Behaviour {
 public:
  std::string reason;                  ///< what is wrong, naming the file and the field
  engine::Ref<engine::Text> message;   ///< filled on the first frame with the level and the reason
  engine::Ref<engine::Button> nextButton;  ///< the player's way on

  /// "Level N cannot be played." and the reason, N being the saved level number.
  void Start() override;
  /// The text shown to the player.
  std::string Message() const;
};

}  // namespace Tarnkit
