// Where one-shot sounds go: the sound device (SDL_mixer) or the recording null back end.
#pragma once

namespace engine {

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Starts one playback of `clip` at `volume` in [0, 1] (source volume times the one-shot
  /// scale); the listener volume is applied on top by the back end.
  virtual void Play(const AudioClip& clip, float volume) = 0;
  /// The global volume in [0, 1]; it also reaches sounds already playing where it can.
  virtual void SetListenerVolume(float volume) = 0;
  /// Plays `clip` over and over at `volume` (the listener volume on top) until StopLoop or
  /// another PlayLoop: the one music track. One-shots never take its place.
  virtual void PlayLoop(const AudioClip& clip, float volume) = 0;
  virtual void StopLoop() = 0;
};

}  // namespace engine
