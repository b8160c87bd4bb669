/*
 * Converts a whole buffer in one go through a temporary SDL audio stream. The input goes in
 * followed by silence, the stream is flushed, and the output is trimmed to the length worked out
 * beforehand from the two rates.
 */
#include "engine/audio/AudioConvert.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

size_t FrameBytes(const AudioFormat& f) {
  return static_cast<size_t>(SDL_AUDIO_BITSIZE(f.format) / 8) * static_cast<size_t>(f.channels);
}

// Silence in `f`: zero for signed and float samples, the mid-point for unsigned ones.
std::vector<std::uint8_t> Silence(const AudioFormat& f, size_t frames) {
  std::vector<std::uint8_t> out(frames * FrameBytes(f), 0);
  if (SDL_AUDIO_ISSIGNED(f.format) || SDL_AUDIO_ISFLOAT(f.format)) return out;
  if (SDL_AUDIO_BITSIZE(f.format) == 8) {
    std::fill(out.begin(), out.end(), 0x80);
  } else {
    // The mid-point of a 16-bit unsigned sample is 0x8000, so only the high byte is set: the
    // second of each pair in little-endian data.
    const size_t high = SDL_AUDIO_ISBIGENDIAN(f.format) ? 0 : 1;
    for (size_t i = high; i < out.size(); i += 2) out[i] = 0x80;
  }
  return out;
}

}  // namespace

bool ConvertAudio(const AudioFormat& from, const void* bytes, size_t length, const AudioFormat& to,
                  std::vector<std::uint8_t>& out) {
  out.clear();
  // Rounds down, so stray bytes after the last whole frame are not converted.
  const size_t inFrames = length / FrameBytes(from);
  // For example, 1000 frames from 48000 to 44100 Hz give 918.75, rounded to 919.
  const size_t outFrames =
      static_cast<size_t>(std::llround(static_cast<double>(inFrames) * to.rate / from.rate));
  SDL_AudioStream* stream = SDL_NewAudioStream(from.format, static_cast<Uint8>(from.channels), from.rate, to.format,
                                               static_cast<Uint8>(to.channels), to.rate);
  if (!stream) return false;
  // A tenth of a second, but at least 2048 frames: 4410 at 44100 Hz, 2048 at 8000 Hz.
  const std::vector<std::uint8_t> pad = Silence(from, static_cast<size_t>(std::max(2048, from.rate / 10)));
  bool ok = SDL_AudioStreamPut(stream, bytes, static_cast<int>(inFrames * FrameBytes(from))) == 0 &&
            SDL_AudioStreamPut(stream, pad.data(), static_cast<int>(pad.size())) == 0 &&
            SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
    const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
    ok = got >= 0;
    // Cuts off what the padding produced; a failed read leaves `out` empty.
    out.resize(std::min(ok ? static_cast<size_t>(got) : 0, outFrames * FrameBytes(to)));
  }
  SDL_FreeAudioStream(stream);
  return ok;
}

}  // namespace engine
