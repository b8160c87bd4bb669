// The bot's hands outside the arena: it taps the menu's touch area when the menu is up,
// presses the end-game window's button when one is open and a level's NEXT LEVEL button
// when the level cannot be played, after a short look, as a player would. It taps through the real input, so the canvas UI routes the presses.
#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace app {

class FlowPlayer {
 public:
  static constexpr int kLookFrames = 30;  ///< frames between something appearing and the tap

  /// One frame: true while the menu or an end-game window has the bot's attention (the
  /// bot then leaves the arena alone).
  bool Step();

 private:
  /// Presses at `pixel` now and releases it the next frame.
  void Tap(glm::vec2 pixel);

  std::optional<glm::vec2> _release;  // a tap to finish next frame
  int _seen = 0;                      // frames the current screen has been up
};

}  // namespace app
