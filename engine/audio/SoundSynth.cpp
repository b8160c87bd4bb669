#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kPeak = 0.9f;

// xorshift32: white noise in [-1, 1] that does not depend on the game's generator.
class Noise {
 public:
  float Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t _state = 0x9e3779b9u;
};

// The sine and cosine of an angle that grows by a fixed step each sample: turned by the
// step's rotation, and set exactly every kExactEvery samples so that no error builds up
// (it stays near 1e-13, far below a float sample's resolution). Two multiplications
// instead of a sine or a cosine per sample: the music loop has over a million.
class Rotor {
 public:
  static constexpr size_t kExactEvery = 256;
  explicit Rotor(double step) : _cosStep(std::cos(step)), _sinStep(std::sin(step)) {}
  void Set(double angle) {
    _sin = std::sin(angle);
    _cos = std::cos(angle);
  }
  void Turn() {
    const double s = _sin * _cosStep + _cos * _sinStep;
    _cos = _cos * _cosStep - _sin * _sinStep;
    _sin = s;
  }
  double sin() const { return _sin; }
  double cos() const { return _cos; }

 private:
  double _cosStep, _sinStep;
  double _sin = 0.0, _cos = 1.0;
};

// Rises linearly over `attack`, then falls as a squared cosine to 0 at the end: sample by
// sample from the first.
class Envelope {
 public:
  Envelope(double duration, double attack, double rate)
      : _duration(duration), _attack(std::min(attack, duration * 0.5)),
        _fall(kTwoPi * 0.25 / rate / (duration - _attack)) {}
  float At(size_t i, double t) {
    if (t < 0.0 || t >= _duration) return 0.0f;
    if (_attack > 0.0 && t < _attack) return static_cast<float>(t / _attack);
    if (!_falling || i % Rotor::kExactEvery == 0) {
      _fall.Set((t - _attack) / (_duration - _attack) * kTwoPi * 0.25);
      _falling = true;
    } else {
      _fall.Turn();
    }
    return static_cast<float>(_fall.cos() * _fall.cos());
  }

 private:
  double _duration, _attack;
  Rotor _fall;
  bool _falling = false;
};

}  // namespace

std::vector<float> SoundSynth::Render(const std::vector<Layer>& layers) {
  constexpr double rate = AudioClip::kFrequency;
  double end = 0.0;
  for (const Layer& layer : layers) end = std::max(end, double(std::max(layer.start, 0.0f)) + std::max(layer.duration, 0.0f));
  std::vector<float> out(static_cast<size_t>(std::ceil(end * rate)), 0.0f);

  for (const Layer& layer : layers) {
    if (!(layer.duration > 0.0f)) continue;
    const double start = std::max(layer.start, 0.0f);
    const size_t first = static_cast<size_t>(start * rate);
    const size_t count = static_cast<size_t>(double(layer.duration) * rate);
    const double startHz = std::max(layer.startHz, 1.0f);
    const double endHz = std::max(layer.endHz, 1.0f);
    const bool sweep = endHz != startHz;
    Noise noise;
    double phase = 0.0;
    Rotor held(kTwoPi * startHz / rate);  // a held note's oscillator
    Envelope envelope(layer.duration, layer.attack, rate);
    float filtered = 0.0f;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
      const double t = double(i) / rate;
      const double along = t / layer.duration;
      // An exponential sweep sounds even across the octaves. A held note (most of the
      // music's) skips the power, which is one exactly then.
      const double hz = sweep ? startHz * std::pow(endHz / startHz, along) : startHz;
      phase += kTwoPi * hz / rate;
      double wave = 0.0;
      if (sweep) {
        wave = std::sin(phase);
      } else {
        if (i % Rotor::kExactEvery == 0) {
          held.Set(phase);
        } else {
          held.Turn();
        }
        wave = held.sin();
      }
      float sample = layer.tone * static_cast<float>(wave);
      if (layer.noise != 0.0f) {
        float n = noise.Next();
        const double cutoff = layer.noiseStartHz + (layer.noiseEndHz - layer.noiseStartHz) * along;
        if (cutoff > 0.0) {
          // One-pole low-pass: the cut-off turns bright hiss into a soft rush.
          const float k = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoff / rate));
          filtered += k * (n - filtered);
          n = filtered;
        }
        sample += layer.noise * n;
      }
      out[first + i] += sample * envelope.At(i, t);
    }
  }

  float peak = 0.0f;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  if (peak > kPeak) {
    for (float& s : out) s *= kPeak / peak;
  }
  return out;
}

float SoundSynth::ShortTermLoudness(const std::vector<float>& samples) {
  const size_t window = AudioClip::kFrequency / 20;
  if (samples.empty()) return 0.0f;
  // A running sum of squares over the window, stepped by sample.
  double sum = 0.0, best = 0.0;
  const size_t n = std::min(window, samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    sum += double(samples[i]) * samples[i];
    if (i >= n) sum -= double(samples[i - n]) * samples[i - n];
    best = std::max(best, sum);
  }
  return static_cast<float>(std::sqrt(std::max(best, 0.0) / double(n)));
}

void SoundSynth::Normalise(std::vector<float>& samples, float loudness, float peak) {
  const float now = ShortTermLoudness(samples);
  float top = 0.0f;
  for (float s : samples) top = std::max(top, std::fabs(s));
  if (!(now > 0.0f) || !(top > 0.0f)) return;
  const float gain = std::min(loudness / now, peak / top);
  for (float& s : samples) s *= gain;
}

std::shared_ptr<AudioClip> SoundSynth::Make(std::string name, const std::vector<Layer>& layers) {
  return AudioClip::FromSamples(std::move(name), Render(layers));
}

std::shared_ptr<AudioClip> SoundSynth::Beep(std::string name, float hz, float seconds) {
  return Make(std::move(name), {{.duration = seconds, .startHz = hz, .endHz = hz, .tone = 0.6f}});
}

std::shared_ptr<AudioClip> SoundSynth::Click(std::string name) {
  return Make(std::move(name), {{.duration = 0.03f, .startHz = 1800.0f, .endHz = 900.0f, .tone = 0.5f,
                                 .noise = 0.25f, .attack = 0.001f}});
}

std::shared_ptr<AudioClip> SoundSynth::Coin(std::string name) {
  // B5 then E6, the classic pick-up interval.
  return Make(std::move(name), {{.start = 0.0f, .duration = 0.09f, .startHz = 987.8f, .endHz = 987.8f, .tone = 0.5f},
                                {.start = 0.07f, .duration = 0.28f, .startHz = 1318.5f, .endHz = 1318.5f, .tone = 0.5f}});
}

std::shared_ptr<AudioClip> SoundSynth::Pop(std::string name) {
  return Make(std::move(name), {{.duration = 0.09f, .startHz = 300.0f, .endHz = 900.0f, .tone = 0.7f, .attack = 0.002f}});
}

std::shared_ptr<AudioClip> SoundSynth::Whoosh(std::string name) {
  return Make(std::move(name), {{.duration = 0.4f, .tone = 0.0f, .noise = 1.0f, .noiseStartHz = 400.0f,
                                 .noiseEndHz = 2500.0f, .attack = 0.15f}});
}

}  // namespace engine
