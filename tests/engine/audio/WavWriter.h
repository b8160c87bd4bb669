// Writes small PCM WAV files for the loader's tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace engine::testing {

// Builds a PCM WAV file as a 44-byte header followed by the samples, and counts sign changes so
// that tests can measure pitch. Numbers are written lowest byte first, as RIFF requires, whatever
// the host's byte order.
inline void PutU32(std::ofstream& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
inline void PutU16(std::ofstream& out, std::uint16_t v) {
  out.put(static_cast<char>(v & 0xff));
  out.put(static_cast<char>(v >> 8));
}

/// `frames` holds interleaved samples in [-1, 1]; bits is 8 (unsigned) or 16 (signed).
inline void WriteWav(const std::string& path, const std::vector<float>& frames, int channels, int rate, int bits) {
  std::ofstream out(path, std::ios::binary);
  const std::uint32_t bytes = static_cast<std::uint32_t>(frames.size() * static_cast<size_t>(bits / 8));
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the sample data.
  PutU32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, static_cast<std::uint16_t>(channels));
  PutU32(out, static_cast<std::uint32_t>(rate));
  PutU32(out, static_cast<std::uint32_t>(rate * channels * bits / 8));
  PutU16(out, static_cast<std::uint16_t>(channels * bits / 8));
  PutU16(out, static_cast<std::uint16_t>(bits));
  out.write("data", 4);
  PutU32(out, bytes);
  for (float s : frames) {
    // Unsigned 8-bit silence is 128, so -1, 0 and 1 become 1, 128 and 255.
    if (bits == 8) out.put(static_cast<char>(static_cast<std::uint8_t>(std::lround(128.0f + s * 127.0f))));
    else PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
  }
}

/// Sign changes between neighbouring samples of one channel.
inline int ZeroCrossings(const std::vector<float>& data, int channels, int channel) {
  int crossings = 0;
  // Starting at the channel's second frame keeps the look-back by one frame inside the data.
  for (size_t i = static_cast<size_t>(channel + channels); i < data.size(); i += static_cast<size_t>(channels)) {
    // Zero counts as positive, so a silent channel has no crossings.
    if ((data[i - static_cast<size_t>(channels)] < 0.0f) != (data[i] < 0.0f)) ++crossings;
  }
  return crossings;
}

}  // namespace engine::testing
