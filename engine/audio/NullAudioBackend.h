// The silent back end of tests and headless runs: it plays nothing and records every
// playback, so tests can see what a player would have heard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// One recorded playback.
struct PlayedSound {
  std::string clip;   ///< the clip's name
  float volume;       ///< as heard: source volume x one-shot scale x listener volume
  double time;        ///< Time::unscaledTime() when it started (sounds ignore time scale)
  std::int64_t frame; ///< Time::frameCount() when it started
};

class NullAudioBackend : public AudioBackend {
 public:
  /// The record keeps the latest this many playbacks, so a long headless run stays small
  /// (a few sounds a level filled a larger record over hundreds of levels).
  static constexpr size_t kRecordLimit = 256;

  void Play(const AudioClip& clip, float volume) override;
  void SetListenerVolume(float volume) override { _listenerVolume = volume; }
  void PlayLoop(const AudioClip& clip, float volume) override;
  void StopLoop() override { _loop.clear(); }

  /// The name of the clip looping now; empty when none.
  const std::string& loop() const { return _loop; }
  /// How many times a loop was started since the last Clear.
  int loopStarts() const { return _loopStarts; }

  /// The latest playbacks, oldest first.
  const std::deque<PlayedSound>& played() const { return _played; }
  /// Every playback since the last Clear, including those the record no longer holds.
  std::int64_t playCount() const { return _playCount; }
  void Clear() {
    _played.clear();
    _playCount = 0;
    _loopStarts = 0;
  }

 private:
  std::deque<PlayedSound> _played;
  std::int64_t _playCount = 0;
  float _listenerVolume = 1.0f;
  std::string _loop;
  int _loopStarts = 0;
};

}  // namespace engine
