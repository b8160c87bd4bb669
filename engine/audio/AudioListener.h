// The global volume that scales every sound, as the settings screen sets it.
#pragma once

namespace engine {

class AudioListener {
 public:
  /// In [0, 1]; 1 at start.
  static float volume() { return _volume; }
  /// Clamped to [0, 1]; a NaN is refused with a message. Reaches sounds already playing.
  static void SetVolume(float volume);

 private:
  static inline float _volume = 1.0f;
};

}  // namespace engine
