// A sound held in memory as float samples at 44100 Hz: loaded from a WAV file or made from
// synthesised samples (the game makes its sounds at start-up).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  /// Every clip's sample rate, frames per second.
  static constexpr int kFrequency = 44100;

  /// `samples` are interleaved frames of `channels` (1 or 2) channels at kFrequency, each
  /// in [-1, 1]; values outside are clamped, and a bad channel count becomes mono.
  AudioClip(std::string name, std::vector<float> samples, int channels = 1);

  /// Loads a WAV file and converts it to float at kFrequency; mono stays mono, anything
  /// wider becomes stereo. The name is the file's stem. Null, with a message, when the
  /// file is missing or is not a WAV SDL can read.
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
  /// A mono clip from samples at kFrequency (the synthesiser's output).
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples);

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  /// Duration in seconds.
  float length() const { return static_cast<float>(samples()) / kFrequency; }
  int frequency() const { return kFrequency; }
  int channels() const { return _channels; }
  /// Frames per channel.
  int samples() const { return static_cast<int>(_data.size() / static_cast<size_t>(_channels)); }
  /// Interleaved samples in [-1, 1].
  const std::vector<float>& data() const { return _data; }
  /// Unique for the life of the process; back ends key their converted copies by it.
  std::uint64_t id() const { return _id; }

 private:
  std::string _name;
  std::vector<float> _data;
  int _channels;
  std::uint64_t _id;
};

}  // namespace engine
