/*
 * Checks a one-shot request against the source's own state, then hands it to the audio back end
 * with the volumes already multiplied together. No handle to the started sound is kept, so a later
 * SetVolume or SetMute affects only the calls that follow it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"

namespace engine {

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
  if (!clip) {
    std::fprintf(stderr, "AudioSource::PlayOneShot on \"%s\": no clip given\n", name().c_str());
    return;
  }
  if (std::isnan(volumeScale)) {
    std::fprintf(stderr, "AudioSource::PlayOneShot on \"%s\": the volume scale of \"%s\" is NaN\n",
                 name().c_str(), clip->name().c_str());
    return;
  }
  if (!isActiveAndEnabled()) {
    // Nothing clears this flag, so a source reports this once in its lifetime, even if it is
    // enabled and disabled again.
    if (!_warnedInactive) {
      std::fprintf(stderr, "AudioSource::PlayOneShot on \"%s\": the source is disabled or inactive; \"%s\" not played\n",
                   name().c_str(), clip->name().c_str());
      _warnedInactive = true;
    }
    return;
  }
  if (_mute) return;
  // The scale can only lower the volume: a source at 0.5 with a scale of 2 plays at 0.5 x 1 = 0.5.
  Audio::backend().Play(*clip, _volume * std::clamp(volumeScale, 0.0f, 1.0f));
}

void AudioSource::SetVolume(float volume) {
  if (std::isnan(volume)) return;
  _volume = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
