/*
 * Plays one-shots on SDL_mixer channels and a single loop on its music stream. A one-shot goes
 * from Play through ChunkFor, which converts the clip or finds it in the cache, to FreeChannel,
 * which picks, adds or reclaims a channel. SDL_mixer gets pointers into buffers that this object
 * owns, both for the chunks and for the loop's WAV, so playback has to stop before a buffer is
 * released. The listener volume is remembered because the music, and the one-shots on older
 * mixers, need it multiplied in by hand.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioConvert.h"

namespace engine {

namespace {

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 64;  // past this the oldest sound gives way

// Maps [0, 1] to SDL_mixer's whole steps from 0 to 128, rounding to the nearest: 0.5 gives 64, and
// 0.3 gives 38.4 and so 38.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(AudioClip::kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = Mix_GetError();
    // No object exists yet whose destructor would balance the SDL_InitSubSystem above.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kFirstChannels);
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
  StopLoop();
  // The channels must be silent before the chunks go, and the chunks must go before the mixer
  // closes. Mix_FreeChunk leaves the samples of a Mix_QuickLoad_RAW chunk alone; the vectors in
  // _chunks release those.
  Mix_HaltChannel(-1);
  for (auto& [id, converted] : _chunks) Mix_FreeChunk(converted.chunk);
  _chunks.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A converted clip stays cached until the back end is destroyed. A failure is not remembered, so
// the next Play of that clip tries the conversion again.
Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip) {
  auto found = _chunks.find(clip.id());
  if (found != _chunks.end()) return found->second.chunk;

  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The device may run at other settings than Open asked for, and Mix_QuickLoad_RAW converts
  // nothing, so the bytes must match what is really in use.
  if (!Mix_QuerySpec(&frequency, &format, &channels)) return nullptr;
  Converted converted;
  const auto& data = clip.data();
  if (!ConvertAudio({AUDIO_F32SYS, clip.channels(), clip.frequency()}, data.data(), data.size() * sizeof(float),
                    {format, channels, frequency}, converted.bytes)) {
    return nullptr;
  }
  if (converted.bytes.empty()) return nullptr;
  converted.chunk = Mix_QuickLoad_RAW(converted.bytes.data(), static_cast<Uint32>(converted.bytes.size()));
  if (!converted.chunk) return nullptr;
  Mix_Chunk* chunk = converted.chunk;
  _chunks.emplace(clip.id(), std::move(converted));  // moving the vector keeps its buffer
  return chunk;
}

// Prefers an idle channel, then doubles the pool, and only at the limit stops the oldest sound.
// With channels 0 to 15 busy the pool grows to 32 and the result is 16, the first new index; the
// next growth reaches 64. A negative result means no channel was found, and Play then drops the
// sound.
int MixerAudioBackend::FreeChannel() {
  int channel = Mix_GroupAvailable(-1);
  if (channel >= 0) return channel;
  const int allocated = Mix_AllocateChannels(-1);
  if (allocated < kMostChannels) {
    Mix_AllocateChannels(std::min(allocated * 2, kMostChannels));
    return allocated;
  }
  channel = Mix_GroupOldest(-1);
  if (channel >= 0) Mix_HaltChannel(channel);
  return channel;
}

void MixerAudioBackend::Play(const AudioClip& clip, float volume) {
  if (clip.data().empty()) return;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  const int channel = FreeChannel();
  if (channel < 0) return;
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
  // The master volume applies the listener's share here; multiplying it in as well would count it
  // twice, turning 0.5 into 0.25.
  Mix_Volume(channel, MixerVolume(volume));
#else
  Mix_Volume(channel, MixerVolume(volume * _listenerVolume));
#endif
  Mix_PlayChannel(channel, chunk, 0);  // the volume is set while the channel is still idle
}

void MixerAudioBackend::SetListenerVolume(float volume) {
  // Kept for loops that start later, and _musicVolume stays unscaled so that repeated changes do
  // not compound: a loop at 0.8 under a listener at 0.5 plays at 0.4, and returns to 0.8 when the
  // listener goes back to 1.
  _listenerVolume = volume;
  if (_music) Mix_VolumeMusic(MixerVolume(_musicVolume * volume));  // the music stream has no master
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
  Mix_MasterVolume(MixerVolume(volume));  // reaches sounds already playing too
#endif
}

namespace {

// Writes the lowest byte first whatever the host's byte order: 44100 (0xAC44) in four bytes
// becomes 44 AC 00 00.
void PutLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The clip as a 16-bit PCM WAV file in memory: the music stream plays files, not chunks.
std::vector<std::uint8_t> WavOf(const AudioClip& clip) {
  const auto& data = clip.data();
  const std::uint32_t channels = static_cast<std::uint32_t>(clip.channels());
  const std::uint32_t rate = static_cast<std::uint32_t>(clip.frequency());
  const std::uint32_t bytes = static_cast<std::uint32_t>(data.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + bytes);
  for (char c : std::string("RIFF")) out.push_back(static_cast<std::uint8_t>(c));
  // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes.
  PutLE(out, 36 + bytes, 4);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);  // PCM
  PutLE(out, channels, 2);
  PutLE(out, rate, 4);
  // Bytes per second, then bytes per frame, at two bytes a sample: stereo takes 4 bytes a frame.
  PutLE(out, rate * channels * 2, 4);
  PutLE(out, channels * 2, 2);
  PutLE(out, 16, 2);
  for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
  PutLE(out, bytes, 4);
  for (float f : data) {
    // Clamping comes first because a sample beyond full scale would not fit 16 bits: 1.5 becomes
    // 32767, and -1 becomes -32767.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    PutLE(out, static_cast<std::uint16_t>(v), 2);
  }
  return out;
}

}  // namespace

void MixerAudioBackend::PlayLoop(const AudioClip& clip, float volume) {
  StopLoop();
  if (clip.data().empty()) return;
  // The bytes go into the member before loading because SDL_RWFromConstMem only points at them.
  // The final 1 below makes the mixer close that reader itself.
  _musicWav = WavOf(clip);
  _music = Mix_LoadMUS_RW(SDL_RWFromConstMem(_musicWav.data(), static_cast<int>(_musicWav.size())), 1);
  if (!_music) {
    SDL_Log("music \"%s\" cannot be played: %s", clip.name().c_str(), Mix_GetError());
    _musicWav.clear();
    return;
  }
  _musicVolume = volume;
  Mix_VolumeMusic(MixerVolume(volume * _listenerVolume));
  Mix_PlayMusic(_music, -1);
}

void MixerAudioBackend::StopLoop() {
  // PlayLoop and the destructor call this whether or not a loop is running.
  if (!_music) return;
  Mix_HaltMusic();
  // The music reads from _musicWav, so it is freed before those bytes are cleared.
  Mix_FreeMusic(_music);
  _music = nullptr;
  _musicWav.clear();
}

int MixerAudioBackend::playingCount() const { return Mix_Playing(-1); }

}  // namespace engine
