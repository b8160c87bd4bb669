/*
 * Clamps the program-wide volume, stores it and passes that same value on to the audio back end;
 * NaN is refused first because std::clamp would let it through.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/Audio.h"

namespace engine {

void AudioListener::SetVolume(float volume) {
  if (std::isnan(volume)) {
    std::fprintf(stderr, "AudioListener::SetVolume: refused NaN; the volume stays %g\n", _volume);
    return;
  }
  _volume = std::clamp(volume, 0.0f, 1.0f);
  Audio::backend().SetListenerVolume(_volume);
}

}  // namespace engine
