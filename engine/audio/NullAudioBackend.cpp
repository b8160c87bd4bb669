/*
 * Writes playbacks and loop starts into members instead of sounding them, with the listener volume
 * of that moment multiplied into each one-shot's entry.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/time/Time.h"

namespace engine {

void NullAudioBackend::Play(const AudioClip& clip, float volume) {
  // Once 256 entries are held, the next playback pushes out the oldest, while _playCount goes on
  // to 257.
  if (_played.size() == kRecordLimit) _played.pop_front();
  _played.push_back({clip.name(), volume * _listenerVolume, Time::unscaledTime(), Time::frameCount()});
  ++_playCount;
}

}  // namespace engine

namespace engine {

void NullAudioBackend::PlayLoop(const AudioClip& clip, float) {
  _loop = clip.name();
  ++_loopStarts;
}

}  // namespace engine
