// A component that plays sounds from its object: one-shot sounds that overlap freely.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Behaviour {
 public:
  /// Starts `clip` at volume() x `volumeScale` (scale clamped to [0, 1]), over whatever
  /// else this source plays. A muted source plays nothing; a null clip, a NaN scale or a
  /// disabled or inactive source plays nothing and says so.
  void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f) {
    PlayOneShot(clip.get(), volumeScale);
  }

  /// In [0, 1]; 1 for a new source.
  float volume() const { return _volume; }
  /// Clamped to [0, 1]; NaN is ignored.
  void SetVolume(float volume);
  bool mute() const { return _mute; }
  void SetMute(bool mute) { _mute = mute; }

 private:
  float _volume = 1.0f;
  bool _mute = false;
  bool _warnedInactive = false;  // say it once, not on every press
};

}  // namespace engine
