// The game UI base: the game's menu handlers derive from it, and buttons and toggles play
// their click sound through it.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;  // engine/audio; only passed through here
}

namespace Framework {

class GameUI : public engine::Behaviour {
 public:
  using ButtonSoundPlayer = std::function<void(const engine::AudioClip* clip)>;

  /// Installs what plays button sounds (the audio side sets it; empty: silence).
  static void SetButtonSoundPlayer(ButtonSoundPlayer player) { _player = std::move(player); }
  /// Plays `clip` as a button sound; null asks for the default click.
  static void PlayButtonSound(const engine::AudioClip* clip = nullptr) {
    if (_player) _player(clip);
  }

 private:
  static inline ButtonSoundPlayer _player;
};

}  // namespace Framework
