// Simple sound effects made from a few sine and noise layers, so the game needs no sound
// files: beep, click, coin, pop and whoosh. The same call always gives the same samples
// (the noise has its own fixed seed and leaves the game's Random alone).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundSynth {
 public:
  /// One layer of a sound: a sine sweep and/or filtered noise under an envelope that rises
  /// over `attack` and falls smoothly to silence at the layer's end.
  struct Layer {
    float start = 0.0f;       ///< seconds from the sound's start
    float duration = 0.1f;    ///< seconds
    float startHz = 440.0f;   ///< sine pitch at the start, sweeping exponentially...
    float endHz = 440.0f;     ///< ...to this at the end
    float tone = 1.0f;        ///< sine amplitude
    float noise = 0.0f;       ///< white-noise amplitude
    float noiseStartHz = 0.0f;  ///< low-pass cut-off of the noise at the start (0: unfiltered)
    float noiseEndHz = 0.0f;    ///< ...and at the end
    float attack = 0.005f;    ///< seconds to full level
  };

  /// Mixes the layers into mono samples at AudioClip::kFrequency; a mix louder than 0.9
  /// is scaled down to 0.9 so it never clips.
  static std::vector<float> Render(const std::vector<Layer>& layers);
  static std::shared_ptr<AudioClip> Make(std::string name, const std::vector<Layer>& layers);

  /// The loudness a listener hears: the root mean square of the loudest 50 ms window.
  static float ShortTermLoudness(const std::vector<float>& samples);
  /// Scales `samples` so their short-term loudness is `loudness`, but never past a peak of
  /// `peak` (a sound too spiky for the target stays a little quieter instead of clipping).
  static void Normalise(std::vector<float>& samples, float loudness, float peak = 0.9f);

  /// A plain tone.
  static std::shared_ptr<AudioClip> Beep(std::string name, float hz = 880.0f, float seconds = 0.15f);
  /// A very short tick, for buttons.
  static std::shared_ptr<AudioClip> Click(std::string name);
  /// Two rising notes, for a coin.
  static std::shared_ptr<AudioClip> Coin(std::string name);
  /// A quick upward blip, for things appearing.
  static std::shared_ptr<AudioClip> Pop(std::string name);
  /// A swell of filtered noise, for things flying past.
  static std::shared_ptr<AudioClip> Whoosh(std::string name);
};

}  // namespace engine
