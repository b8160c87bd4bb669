// AudioClip: WAV files load into float clips at the engine rate; bad files are refused.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/audio/WavWriter.h"
#include "tests/engine/platform/ScratchDirectory.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
// Writes sine tones to WAV files in a scratch directory, loads them with AudioClip::LoadWav and
// checks that name, channels, length, level and pitch survive the conversion to 44100 Hz. Other
// tests feed broken files, which must give null plus a message on stderr, and raw samples, which
// must come out limited to [-1, 1] and cut to whole frames. Peak and testing::ZeroCrossings each
// measure a single channel of the interleaved data.
constexpr double kPi = 3.14159265358979;

float Peak(const std::vector<float>& data, int channels, int channel) {
  float peak = 0.0f;
  for (size_t i = static_cast<size_t>(channel); i < data.size(); i += static_cast<size_t>(channels)) {
    peak = std::max(peak, std::fabs(data[i]));
  }
  return peak;
}

TEST(AudioClipTest, WavFileLoadsAtTheEngineRateWithItsPitchAndLevel) {
  struct Case {
    const char* what;
    int channels, rate, bits;
  };
  const std::vector<Case> cases = {
      {"16-bit mono at 22050 Hz", 1, 22050, 16},
      {"16-bit stereo at 44100 Hz", 2, 44100, 16},
      {"8-bit stereo at 11025 Hz", 2, 11025, 8},
  };
  testing::ScratchDirectory scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Half a second: a 440 Hz sine at half level on the left, silence on the right.
    std::vector<float> frames;
    // Integer division drops half a frame at 11025 Hz: 5512 frames last 0.49995 s, well inside the
    // length tolerance below.
    const int count = c.rate / 2;
    for (int i = 0; i < count; ++i) {
      frames.push_back(0.5f * static_cast<float>(std::sin(2.0 * kPi * 440.0 * i / c.rate)));
      if (c.channels == 2) frames.push_back(0.0f);
    }
    const std::string path = (scratch / "tone.wav").string();
    testing::WriteWav(path, frames, c.channels, c.rate, c.bits);

    const auto clip = AudioClip::LoadWav(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), 44100);
    // A 22050 Hz file merely relabelled as 44100 Hz, without resampling, would last 0.25 s and
    // fail here.
    EXPECT_NEAR(clip->length(), 0.5f, 0.002f);
    EXPECT_NEAR(Peak(clip->data(), c.channels, 0), 0.5f, 0.03f);
    // 440 Hz crosses zero 880 times a second, whatever the file's rate was.
    EXPECT_NEAR(testing::ZeroCrossings(clip->data(), c.channels, 0), 440, 4);
    if (c.channels == 2) {
      EXPECT_LT(Peak(clip->data(), 2, 1), 0.02f) << "the channels got mixed";
    }
  }
}

TEST(AudioClipTest, BadWavFilesAreRefusedWithAMessage) {
  testing::ScratchDirectory scratch;
  struct Case {
    const char* name;
    std::string content;  // written to the file; "-" leaves the file missing
  };
  // The truncated header needs its explicit length of 16: it contains zero bytes, and a string
  // built from the bare literal would end at the first one.
  const std::vector<Case> cases = {
      {"missing.wav", "-"},
      {"empty.wav", ""},
      {"text.wav", "this is not a sound"},
      {"truncated.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (scratch / c.name).string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadWav opens it.
    if (c.content != "-") std::ofstream(path, std::ios::binary) << c.content;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(AudioClip::LoadWav(path), nullptr);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(message, HasSubstr("AudioClip: cannot load"));
    EXPECT_THAT(message, HasSubstr(path));
  }
}

TEST(AudioClipTest, SamplesAreKeptWithinFullScaleInWholeFrames) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const auto mono = AudioClip::FromSamples("mono", {0.25f, 3.0f, -7.0f, nan, -0.5f});
  // 3.0 and -7.0 are clamped to the nearest limit, while NaN has no nearest limit and becomes
  // silence.
  EXPECT_THAT(mono->data(), ::testing::ElementsAre(0.25f, 1.0f, -1.0f, 0.0f, -0.5f));
  EXPECT_EQ(mono->samples(), 5);
  EXPECT_FLOAT_EQ(mono->length(), 5.0f / 44100.0f);

  const AudioClip stereo("stereo", {0.1f, 0.2f, 0.3f}, 2);  // half a frame at the end
  // Three floats over two channels make one whole frame, so 0.3 is dropped and two floats remain.
  EXPECT_EQ(stereo.samples(), 1);
  EXPECT_EQ(stereo.data().size(), 2u);
  EXPECT_NE(stereo.id(), mono->id());
}

}  // namespace
}  // namespace engine
