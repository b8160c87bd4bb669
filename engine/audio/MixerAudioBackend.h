// The sound device through SDL_mixer. Clips are converted to the device's format on their
// first playback and kept; each playback takes a free mixer channel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class MixerAudioBackend : public AudioBackend {
 public:
  /// Opens the default device; null with the reason in `error` when it cannot.
  static std::unique_ptr<MixerAudioBackend> Open(std::string& error);
  /// Stops every sound and closes the device.
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  void Play(const AudioClip& clip, float volume) override;
  void SetListenerVolume(float volume) override;
  /// Through SDL_mixer's music stream (the clip as an in-memory WAV), apart from the
  /// channels the one-shots share.
  void PlayLoop(const AudioClip& clip, float volume) override;
  void StopLoop() override;

  /// Mixer channels playing now.
  int playingCount() const;

 private:
  MixerAudioBackend() = default;
  struct Converted {
    std::vector<std::uint8_t> bytes;  // the chunk points into these
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  int FreeChannel();

  std::unordered_map<std::uint64_t, Converted> _chunks;  // by AudioClip::id
  float _listenerVolume = 1.0f;
  Mix_Music* _music = nullptr;
  std::vector<std::uint8_t> _musicWav;  // the music reads from these while it plays
  float _musicVolume = 1.0f;
};

}  // namespace engine
