// The live-stream overlay of the gameplay scene: its canvas, like counter, comment feed and
// particle effects, filled from assets/overlay.json and the overlay's pictures, and tied to
// the level's start of play and end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image2D.h"
#include "game/shared/GameSettings.h"

namespace Tarnkit {
class LevelManager;
}
class TikTokUIGestion;

namespace content {

/// What the overlay posts: viewers (a name and the picture that goes with it) and the
/// three kinds of message. Read once per process.
struct StreamOverlayData {
  /// A viewer's message: {"text": its row of the text table, "says": its English, a note for
  /// whoever reads the file (the table's words are shown)}.
  struct Message {
    int text = 0;
    std::string says;
  };
  static constexpr int kMaxTextId = 9999;

  std::vector<std::string> names;  ///< shown as written in every language: they are names
  std::vector<std::unique_ptr<engine::Image2D>> pictures;  ///< pictures[i] belongs to names[i]
  std::vector<Message> talk;
  std::vector<Message> perfect;
  std::vector<Message> bad;
  std::unique_ptr<engine::Image2D> heart;  ///< white, tinted by the overlay
  std::unique_ptr<engine::Image2D> laugh;

  /// Reads `assetsRelative` (under the assets folder). A bad file or picture is said on
  /// stderr and leaves its part empty, so the overlay posts nothing rather than failing.
  static StreamOverlayData Load(const std::string& assetsRelative, std::string* error);
  /// The messages' words in the language in use.
  static std::vector<std::string> Shown(const std::vector<Message>& messages);
};

/// Builds the overlay on a canvas of its own and makes it hear `manager`'s start of play and
/// end of level: chatter while playing (when the settings ask), praise with hearts and likes
/// on a win, laughter on a loss.
TikTokUIGestion* BuildStreamOverlay(Tarnkit::LevelManager& manager);

}  // namespace content
