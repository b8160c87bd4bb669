// The SDL_mixer back end on SDL's dummy audio driver, and the fall-back when no device opens.
#include <stdlib.h>

#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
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

}  // namespace
}  // namespace engine
