// The SDL_mixer back end on SDL's dummy and disk audio drivers (one-shots, the loop), and the
// fall-back when no device opens.
#include <stdlib.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SoundSynth.h"

namespace engine {
namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriver {
 public:
  explicit AudioDriver(const char* driver) {
    if (const char* v = getenv("SDL_AUDIODRIVER")) _old = v;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriver() {
    Audio::UseNullBackend();
    if (_old) setenv("SDL_AUDIODRIVER", _old->c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }
  AudioDriver(const AudioDriver&) = delete;
  AudioDriver& operator=(const AudioDriver&) = delete;

 private:
  std::optional<std::string> _old;
};

TEST(AudioDeviceTest, MixerPlaysOverlappingOneShotsOnTheDummyDevice) {
  AudioDriver driver("dummy");
  ASSERT_TRUE(Audio::OpenDevice());
  EXPECT_TRUE(Audio::deviceOpen());
  EXPECT_EQ(Audio::recorder(), nullptr);
  auto* mixer = dynamic_cast<MixerAudioBackend*>(&Audio::backend());
  ASSERT_NE(mixer, nullptr);

  const auto coin = SoundSynth::Coin("Coin");
  const auto whoosh = SoundSynth::Whoosh("Whoosh");
  mixer->Play(*coin, 1.0f);
  mixer->Play(*whoosh, 0.5f);
  mixer->Play(*coin, 0.25f);  // the same clip again, over itself
  EXPECT_EQ(mixer->playingCount(), 3);

  // A burst beyond every channel the mixer will take: the oldest give way, nothing breaks.
  for (int i = 0; i < 100; ++i) mixer->Play(*coin, 1.0f);
  EXPECT_EQ(mixer->playingCount(), 64);
  AudioListener::SetVolume(0.5f);
  AudioListener::SetVolume(1.0f);

  EXPECT_TRUE(Audio::OpenDevice()) << "opening again keeps the open device";
  Audio::UseNullBackend();
  EXPECT_FALSE(Audio::deviceOpen());
  ASSERT_NE(Audio::recorder(), nullptr);
}

TEST(AudioDeviceTest, NoDeviceFallsBackToTheRecorderWithOneMessage) {
  AudioDriver driver("no-such-driver");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Audio::OpenDevice());
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(message, ::testing::StartsWith("Audio: cannot open the sound device"));
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;

  EXPECT_FALSE(Audio::deviceOpen());
  NullAudioBackend* recorder = Audio::recorder();
  ASSERT_NE(recorder, nullptr);
  recorder->Clear();
  Audio::backend().Play(*SoundSynth::Beep("Beep"), 0.5f);
  ASSERT_EQ(recorder->played().size(), 1u);
  EXPECT_EQ(recorder->played()[0].clip, "Beep");
}

// SDL's disk driver writes what the device plays to a file, in real time: a short clip
// played as the loop fills far more of it than the clip's length, and a stopped loop
// leaves silence behind.
TEST(AudioDeviceTest, TheLoopRepeatsIntoTheRecordedOutputUntilStopped) {
  const std::string file = ::testing::TempDir() + "tl_disk_audio.raw";
  std::remove(file.c_str());
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    AudioDriver driver("disk");
    if (!Audio::OpenDevice()) GTEST_SKIP() << "SDL has no disk audio driver here";
    auto* mixer = dynamic_cast<MixerAudioBackend*>(&Audio::backend());
    ASSERT_NE(mixer, nullptr);
    // 0.1 s of tone, looped for about 0.6 s of device time.
    std::vector<float> tone(4410);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(6.2831853f * 441.0f * i / 44100.0f);
    const auto clip = AudioClip::FromSamples("Loop", tone);
    mixer->PlayLoop(*clip, 1.0f);
    SDL_Delay(600);
    mixer->StopLoop();
    SDL_Delay(300);
  }
  unsetenv("SDL_DISKAUDIOFILE");
  std::ifstream in(file, std::ios::binary);
  std::vector<int16_t> samples;
  int16_t v = 0;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
  std::remove(file.c_str());
  ASSERT_GT(samples.size(), 44100u) << "the device wrote about a second of stereo";
  // 10 ms blocks (stereo frames) with sound in them.
  const size_t block = 2 * 441;
  int loud = 0;
  for (size_t at = 0; at + block <= samples.size(); at += block) {
    int16_t peak = 0;
    for (size_t i = at; i < at + block; ++i) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(samples[i])));
    loud += peak > 4000;
  }
  EXPECT_GT(loud, 30) << "looped past its 10 blocks";
  EXPECT_LT(loud, 85) << "and stopped";
  int16_t tail = 0;
  for (size_t i = samples.size() - block; i < samples.size(); ++i) tail = std::max<int16_t>(tail, static_cast<int16_t>(std::abs(samples[i])));
  EXPECT_LT(tail, 100) << "silence after the stop";
}

}  // namespace
}  // namespace engine
