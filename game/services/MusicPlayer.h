// The music: one loop for the menu and for play, on while the player's music switch
// ("MusicOn", SoundSwitches) is on, started and stopped when the switch changes.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
}

class MusicPlayer : public engine::Behaviour {
 public:
  std::shared_ptr<engine::AudioClip> music;
  float volume = 0.5f;  ///< under the effects, which carry the game's news

  /// Follows the switch from now on (and, enabled again, plays when it is on).
  void OnEnable() override;
  /// Plays when the switch is on: the clip is set by then.
  void Start() override;
  /// Stops the loop and no longer follows the switch.
  void OnDisable() override;
  bool playing() const { return _playing; }

 private:
  void Apply(bool on);
  bool _playing = false;
};
