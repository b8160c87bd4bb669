// SoundSynth: the made-up effects have their length, stay in range, start and end silent,
// and come out the same every time without touching the game's Random.
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Random.h"
#include "tests/engine/audio/WavWriter.h"

namespace engine {
namespace {

TEST(SoundSynthTest, EffectsHaveTheirLengthAndAreCleanAndRepeatable) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<AudioClip>()> make;
    float seconds;
  };
  const std::vector<Case> cases = {
      {"Beep", [] { return SoundSynth::Beep("Beep", 880.0f, 0.15f); }, 0.15f},
      {"Click", [] { return SoundSynth::Click("Click"); }, 0.03f},
      {"Coin", [] { return SoundSynth::Coin("Coin"); }, 0.35f},
      {"Pop", [] { return SoundSynth::Pop("Pop"); }, 0.09f},
      {"Whoosh", [] { return SoundSynth::Whoosh("Whoosh"); }, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto clip = c.make();
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), c.seconds, 0.001f);
    const auto& data = clip->data();
    ASSERT_FALSE(data.empty());
    float peak = 0.0f;
    for (float s : data) {
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.2f) << "too quiet to hear";
    EXPECT_LE(peak, 0.9f) << "leaves no headroom for overlapping sounds";
    // Silent ends: no click when the sound starts or stops.
    EXPECT_LT(std::fabs(data.front()), 0.02f);
    EXPECT_LT(std::fabs(data.back()), 0.02f);
    EXPECT_EQ(c.make()->data(), data) << "a second make sounds different";
  }
}

TEST(SoundSynthTest, BeepHasItsPitch) {
  for (float hz : {220.0f, 880.0f, 2000.0f}) {
    const auto clip = SoundSynth::Beep("Beep", hz, 0.5f);
    // The envelope fades the ends, so allow a few crossings lost there.
    EXPECT_NEAR(testing::ZeroCrossings(clip->data(), 1, 0), 2.0f * hz * 0.5f, 4.0f) << hz << " Hz";
  }
}

// Held notes and envelopes are rendered sample by sample without a sine per sample: each
// sample is still the layer's formula (the tone's sine under a linear rise and a
// squared-cosine fall), for seconds of samples, with and without a rise.
TEST(SoundSynthTest, AHeldNoteIsItsSineUnderItsEnvelopeSampleBySample) {
  constexpr double kTwoPi = 6.283185307179586;
  constexpr double rate = AudioClip::kFrequency;
  for (const SoundSynth::Layer layer : {SoundSynth::Layer{.duration = 3.0f, .startHz = 261.6f, .endHz = 261.6f, .tone = 0.5f, .attack = 0.01f},
                                        SoundSynth::Layer{.duration = 0.7f, .startHz = 1975.5f, .endHz = 1975.5f, .tone = 0.8f}}) {
    const std::vector<float> samples = SoundSynth::Render({layer});
    ASSERT_EQ(samples.size(), static_cast<size_t>(std::ceil(double(layer.duration) * rate)));
    const double attack = std::min(double(layer.attack), layer.duration * 0.5);
    float worst = 0.0f;
    for (size_t i = 0; i < samples.size(); ++i) {
      const double t = double(i) / rate;
      const double fall = std::cos((t - attack) / (layer.duration - attack) * kTwoPi * 0.25);
      const double envelope = attack > 0.0 && t < attack ? t / attack : fall * fall;
      const double expected = layer.tone * std::sin(kTwoPi * layer.startHz * double(i + 1) / rate) * envelope;
      worst = std::max(worst, std::fabs(samples[i] - static_cast<float>(expected)));
    }
    EXPECT_LT(worst, 1e-5f) << layer.startHz << " Hz";
  }
}

TEST(SoundSynthTest, LayersMixAndLoudMixesAreScaledDown) {
  SoundSynth::Layer low{.duration = 0.2f, .startHz = 300.0f, .endHz = 300.0f, .tone = 0.8f};
  SoundSynth::Layer late = low;
  late.start = 0.3f;
  const auto separate = SoundSynth::Render({low, late});
  EXPECT_NEAR(separate.size() / 44100.0, 0.5, 0.001) << "the sound lasts to the end of its last layer";
  const auto gap = std::vector<float>(separate.begin() + 44100 * 22 /100, separate.begin() + 44100 * 28 / 100);
  EXPECT_TRUE(std::all_of(gap.begin(), gap.end(), [](float s) { return s == 0.0f; })) << "silence between layers";

  const auto stacked = SoundSynth::Render({low, low, low});  // 2.4 at the peak before scaling
  float peak = 0.0f;
  for (float s : stacked) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 0.9f, 1e-4f);
}

TEST(SoundSynthTest, MakingSoundsLeavesTheGamesRandomAlone) {
  Random::InitState(7);
  const int expected = Random::Range(0, 1 << 30);
  Random::InitState(7);
  SoundSynth::Whoosh("Whoosh");
  SoundSynth::Click("Click");
  EXPECT_EQ(Random::Range(0, 1 << 30), expected);
}

TEST(SoundSynthTest, NormalisingReachesOneLoudnessButNeverPassesThePeak) {
  struct Case {
    SoundSynth::Layer layer;
    float target;
    bool peakBound;  // too spiky for the target: held at the peak instead
  };
  const Case cases[] = {
      {{.duration = 0.3f, .startHz = 440.0f, .endHz = 440.0f, .tone = 0.05f}, 0.2f, false},  // quiet: raised
      {{.duration = 0.3f, .startHz = 440.0f, .endHz = 440.0f, .tone = 0.9f}, 0.2f, false},   // loud: lowered
      {{.duration = 0.3f, .startHz = 440.0f, .endHz = 440.0f, .tone = 0.5f}, 0.8f, true},    // a sine cannot reach 0.8 RMS
  };
  for (const Case& c : cases) {
    std::vector<float> samples = SoundSynth::Render({c.layer});
    SoundSynth::Normalise(samples, c.target);
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, 0.9f + 1e-5f);
    if (c.peakBound) {
      EXPECT_NEAR(peak, 0.9f, 1e-4f);
      EXPECT_LT(SoundSynth::ShortTermLoudness(samples), c.target);
    } else {
      EXPECT_NEAR(SoundSynth::ShortTermLoudness(samples), c.target, c.target * 0.01f) << c.layer.tone;
    }
  }
  // A full-scale sine's loudness is its RMS, 1/sqrt(2) of the peak.
  std::vector<float> sine(44100);
  for (size_t i = 0; i < sine.size(); ++i) sine[i] = 0.5f * std::sin(6.2831853f * 441.0f * i / 44100.0f);
  EXPECT_NEAR(SoundSynth::ShortTermLoudness(sine), 0.5f / std::sqrt(2.0f), 1e-3f);
  std::vector<float> silence(100, 0.0f);
  SoundSynth::Normalise(silence, 0.2f);  // nothing to scale: stays silent, no NaN
  EXPECT_EQ(silence[0], 0.0f);
}

}  // namespace
}  // namespace engine
