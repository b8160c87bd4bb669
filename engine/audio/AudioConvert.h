// Sample-format, channel and rate conversion of whole buffers (inside the audio folder).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// One end of a conversion: sample format, channels, frames per second.
struct AudioFormat {
  SDL_AudioFormat format;
  int channels;
  int rate;
};

/// Converts `bytes` of whole frames from `from` to `to` into `out`, keeping the duration
/// exact (SDL's stream holds back the resampler's last frames, so the input is padded
/// with silence and the output cut to length). False, with SDL's error set, on failure.
bool ConvertAudio(const AudioFormat& from, const void* bytes, size_t length, const AudioFormat& to,
                  std::vector<std::uint8_t>& out);

}  // namespace engine
