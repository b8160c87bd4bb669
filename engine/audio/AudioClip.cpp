/*
 * Makes clips from WAV files or ready samples. Both routes end in the constructor, which cleans
 * the samples and gives the clip its id, so the range and whole-frame rules hold however a clip
 * was made.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/audio/AudioConvert.h"

namespace engine {

namespace {

// Atomic, so clips created on different threads still get different ids; the first is 1.
std::uint64_t NextId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels)
    : _name(std::move(name)), _data(std::move(samples)), _channels(channels == 2 ? 2 : 1), _id(NextId()) {
  // Clamping would let NaN through, so non-finite values become silence first, infinities
  // included.
  for (float& s : _data) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  // Drops a trailing partial frame: 7 stereo samples become 7 / 2 * 2 = 6.
  _data.resize(_data.size() / static_cast<size_t>(_channels) * static_cast<size_t>(_channels));  // whole frames
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
  SDL_AudioSpec wav;
  Uint8* bytes = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &wav, &bytes, &length)) {
    std::fprintf(stderr, "AudioClip: cannot load \"%s\": %s\n", path.c_str(), SDL_GetError());
    return nullptr;
  }
  const int channels = wav.channels == 1 ? 1 : 2;
  std::vector<std::uint8_t> converted;
  const bool ok = ConvertAudio({wav.format, wav.channels, wav.freq}, bytes, length,
                               {AUDIO_F32SYS, channels, kFrequency}, converted);
  // Freed before the result is checked, so success and failure both release SDL's buffer; the
  // converted bytes are a separate copy.
  SDL_FreeWAV(bytes);
  std::vector<float> samples(converted.size() / sizeof(float));
  std::memcpy(samples.data(), converted.data(), samples.size() * sizeof(float));
  if (!ok) {
    std::fprintf(stderr, "AudioClip: cannot convert \"%s\": %s\n", path.c_str(), SDL_GetError());
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), std::move(samples), channels);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples) {
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), 1);
}

}  // namespace engine
