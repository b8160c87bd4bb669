// AudioSource and AudioListener on the recording null back end: what was played, how loud
// and when.
#include "engine/audio/AudioSource.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// Plays clips through an AudioSource into the null back end, which records each play's clip name,
// volume, time and frame, and then checks that record. The listener volume is static and outlives
// a test, so the fixture sets it to 1 both before and after each one. The engine is a member and
// therefore exists before SetUp creates the speaker object. The plain tests at the end drive
// AudioListener and NullAudioBackend directly, without a source.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioListener::SetVolume(1.0f);
    _recorder = &Audio::UseNullBackend();
    _speaker = GameObject::Create("Speaker");
    _source = _speaker->AddComponent<AudioSource>();
  }
  void TearDown() override { AudioListener::SetVolume(1.0f); }

  Engine _engine;
  NullAudioBackend* _recorder = nullptr;
  GameObject* _speaker = nullptr;
  AudioSource* _source = nullptr;
  // 441 samples are 10 ms at 44100 Hz; the tests look only at the record, so the clips can be this
  // short.
  std::shared_ptr<AudioClip> _coin = AudioClip::FromSamples("Coin", std::vector<float>(441, 0.5f));
  std::shared_ptr<AudioClip> _click = AudioClip::FromSamples("Click", std::vector<float>(100, 0.5f));
};

TEST_F(AudioSourceTest, RecordedVolumeIsSourceTimesScaleTimesListener) {
  struct Case {
    float listener, source, scale, heard;
  };
  // The out-of-range rows show where clamping happens. Listener 2 with scale 0.5 must be heard at
  // 0.5, so the listener is limited to 1 before multiplying; clamping only the product would give
  // 1. Source 3 with scale 0.5 proves the same for the source volume.
  const std::vector<Case> cases = {
      {1.0f, 1.0f, 1.0f, 1.0f},  {0.5f, 1.0f, 1.0f, 0.5f},   {1.0f, 0.5f, 0.5f, 0.25f},
      {0.5f, 0.8f, 0.5f, 0.2f},  {0.0f, 1.0f, 1.0f, 0.0f},   {1.0f, 1.0f, 2.0f, 1.0f},
      {1.0f, 1.0f, -1.0f, 0.0f}, {2.0f, 1.0f, 0.5f, 0.5f},   {1.0f, 3.0f, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "listener " << c.listener << ", source " << c.source << ", scale " << c.scale);
    // Without this, played()[0] would still be the first case's play.
    _recorder->Clear();
    AudioListener::SetVolume(c.listener);
    _source->SetVolume(c.source);
    _source->PlayOneShot(_coin, c.scale);
    ASSERT_EQ(_recorder->played().size(), 1u);
    EXPECT_EQ(_recorder->played()[0].clip, "Coin");
    EXPECT_NEAR(_recorder->played()[0].volume, c.heard, 1e-6f);
  }
}

TEST_F(AudioSourceTest, OneShotsOverlapAndCarryTheUnscaledTimeAndFrame) {
  for (int i = 0; i < 3; ++i) _engine.Tick(0.1f);
  // Three ticks have run at normal speed, so scaled time stops at 0.3 while unscaled time reaches
  // 0.4 with the next tick. The recorded 0.4 below can therefore only come from the unscaled
  // clock.
  Time::SetTimeScale(0.0f);  // a paused game still plays its button sounds
  _engine.Tick(0.1f);
  _source->PlayOneShot(_coin, 1.0f);
  _source->PlayOneShot(_click, 0.5f);
  _source->PlayOneShot(_coin, 0.25f);
  // The time scale is static, so it is restored before the first ASSERT, which could leave the
  // test early.
  Time::SetTimeScale(1.0f);

  const auto& played = _recorder->played();
  ASSERT_EQ(played.size(), 3u);
  const std::vector<std::pair<std::string, float>> expected = {{"Coin", 1.0f}, {"Click", 0.5f}, {"Coin", 0.25f}};
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(played[i].clip, expected[i].first);
    EXPECT_FLOAT_EQ(played[i].volume, expected[i].second);
    EXPECT_NEAR(played[i].time, 0.4, 1e-6);
    EXPECT_EQ(played[i].frame, Time::frameCount());
  }
}

TEST_F(AudioSourceTest, MutedSourcePlaysNothingAndUnmutedPlaysAgain) {
  _source->SetMute(true);
  _source->PlayOneShot(_coin);
  EXPECT_EQ(_recorder->playCount(), 0);
  _source->SetMute(false);
  _source->PlayOneShot(_coin);
  EXPECT_EQ(_recorder->playCount(), 1);
}

TEST_F(AudioSourceTest, BadCallsPlayNothingAndSaySo) {
  struct Case {
    const char* what;
    void (*call)(AudioSource*, const AudioClip*);
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no clip", [](AudioSource* s, const AudioClip*) { s->PlayOneShot(nullptr, 1.0f); }, "no clip"},
      {"NaN scale",
       [](AudioSource* s, const AudioClip* c) { s->PlayOneShot(c, std::numeric_limits<float>::quiet_NaN()); }, "NaN"},
      {"disabled source",
       [](AudioSource* s, const AudioClip* c) {
         // Both calls are refused but may produce only one line between them, which the newline
         // count below checks. The source is enabled again at the end so that it is left as it was
         // found.
         s->SetEnabled(false);
         s->PlayOneShot(c);
         s->PlayOneShot(c);  // said once, not per call
         s->SetEnabled(true);
       },
       "disabled or inactive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::testing::internal::CaptureStderr();
    c.call(_source, _coin.get());
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(message, HasSubstr(c.message));
    EXPECT_THAT(message, HasSubstr("\"Speaker\""));
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    // The recorder is not cleared between cases, so the count must stay at zero through the whole
    // table.
    EXPECT_EQ(_recorder->playCount(), 0);
  }

  // This comes last because the speaker stays inactive afterwards. The source itself is still
  // enabled here, so the refusal is due to its object.
  _speaker->SetActive(false);
  _source->PlayOneShot(_coin);
  EXPECT_EQ(_recorder->playCount(), 0) << "a source on an inactive object played";
}

TEST(AudioListenerTest, VolumeIsClampedAndNaNRefused) {
  const std::vector<std::pair<float, float>> cases = {{0.3f, 0.3f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {1.0f, 1.0f}};
  for (const auto& [set, expected] : cases) {
    AudioListener::SetVolume(set);
    EXPECT_EQ(AudioListener::volume(), expected) << "set " << set;
  }
  // 0.4 is neither limit, so a NaN that was clamped to 0 or 1 instead of being ignored would show
  // up.
  AudioListener::SetVolume(0.4f);
  ::testing::internal::CaptureStderr();
  AudioListener::SetVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("NaN"));
  EXPECT_EQ(AudioListener::volume(), 0.4f);

  // A back end chosen later starts from the listener volume already set.
  NullAudioBackend& recorder = Audio::UseNullBackend();
  // This play bypasses AudioSource, so the recorded 1.0 x 0.4 shows that the back end applies the
  // listener volume itself.
  recorder.Play(*AudioClip::FromSamples("Beep", {0.1f}), 1.0f);
  EXPECT_FLOAT_EQ(recorder.played().at(0).volume, 0.4f);
  // This test has no fixture to restore the static volume, so it does so itself.
  AudioListener::SetVolume(1.0f);
}

TEST(NullAudioBackendTest, RecordKeepsTheLatestPlaysAndCountsThemAll) {
  NullAudioBackend recorder;
  const auto first = AudioClip::FromSamples("first", {0.1f});
  const auto later = AudioClip::FromSamples("later", {0.1f});
  recorder.Play(*first, 1.0f);
  // With the play above this makes one more than the limit, so exactly one entry, the oldest, has
  // to go. The front is then "later", while playCount still includes the dropped play.
  for (size_t i = 0; i < NullAudioBackend::kRecordLimit; ++i) recorder.Play(*later, 1.0f);
  EXPECT_EQ(recorder.played().size(), NullAudioBackend::kRecordLimit);
  EXPECT_EQ(recorder.playCount(), static_cast<std::int64_t>(NullAudioBackend::kRecordLimit) + 1);
  EXPECT_EQ(recorder.played().front().clip, "later");
}

}  // namespace
}  // namespace engine
