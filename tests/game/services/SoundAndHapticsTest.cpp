// The sound and haptic services: named effects at their volumes only while the save's sound
// switch is on, pulses only while vibration is on, the shared throttle on the game clock,
// the music following its switch, and the lines headless runs print.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "framework/Verbose.h"
#include "game/flow/SoundSwitches.h"
#include "game/levels/SaveManager.h"
#include "game/services/HapticManager.h"
#include "game/services/MusicPlayer.h"
#include "game/services/SoundManager.h"
#include "game/services/SoundSettings.h"
#include "sdk/haptics/Haptics.h"
#include "tests/support/TempPath.h"

namespace {

using Tarnkit::SoundManager;
using Tarnkit::Haptic::HapticManager;
using Tarnkit::Haptic::HapticTypes;

// Sets up a sound manager with a small list of effects, an audio backend that records instead of
// playing, and a sink that collects the printed lines. The tests compare what was played, which
// pulses were sent and what was printed.
class SoundAndHapticsTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  engine::Engine engine;
  // Only points at the backend that Audio was given; it is read here and not deleted.
  engine::NullAudioBackend* recorder = nullptr;
  Tarnkit::SoundSettings settings;
  SoundManager* manager = nullptr;
  std::vector<std::string> lines;

  // The save, the pulse record and the last haptic time are static and outlive a test, so each is
  // reset before the first use.
  SoundAndHapticsTest() {
    recorder = &engine::Audio::UseNullBackend();
    Tarnkit::SaveManager::ResetStatics();
    sdk::Haptics::ResetRecord();
    HapticManager::lastTimeUsed = 0.0f;
    auto clip = [](const char* name) { return engine::SoundSynth::Beep(name); };
    // Two entries share the name "Button" on purpose, and "Pitched" carries a pitch range from 0.8
    // to 1.2.
    settings.Li_SoundEffects = {{"Button", clip("click"), 1.0f},
                                {"Coin", clip("coin"), 0.8f},
                                {"Button", clip("click2"), 0.5f},
                                {"Pitched", clip("pitched"), 1.0f, true, 0.8f, 1.2f}};
    engine::GameObject* go = engine::GameObject::Create("Sounds");
    manager = go->AddComponent<SoundManager>();
    manager->AuS_SoundsEffects = go->AddComponent<engine::AudioSource>();
    manager->soundSettings = &settings;
    Framework::Verbose::SetEnabled(true);
    Framework::Verbose::SetSink([this](const std::string& line) { lines.push_back(line); });
  }
  // The sink writes into this fixture's list, so it must be taken away before the fixture is gone.
  ~SoundAndHapticsTest() override {
    Framework::Verbose::SetEnabled(false);
    Framework::Verbose::SetSink(nullptr);
    Tarnkit::SaveManager::ResetStatics();
  }
  // Writes each played clip as name@volume. The volume is cut to four characters, so 0.8 becomes
  // "0.800000" and then "0.80".
  std::vector<std::string> Heard() const {
    std::vector<std::string> names;
    for (const auto& p : recorder->played()) names.push_back(p.clip + "@" + std::to_string(p.volume).substr(0, 4));
    return names;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
};

TEST_F(SoundAndHapticsTest, EveryEffectOfANamePlaysAtItsVolumeOnlyWhileTheSoundSwitchIsOn) {
  struct Case {
    const char* request;
    bool soundOn;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"Button", true, {"click@1.00", "click2@0.50"}},  // both entries, in list order
      {"Coin", true, {"coin@0.80"}},
      {"button", true, {}},  // names are case-sensitive
      {"Nothing", true, {}},
      {"Button", false, {}},
      {"Pitched", true, {"pitched@1.00"}},  // the pitch range is kept, not played
  };
  for (const Case& c : cases) {
    // Both records are emptied for each case, so a silent case cannot pass or fail on what an
    // earlier one left.
    recorder->Clear();
    lines.clear();
    Tarnkit::SaveManager::saveContainer.settings.isSoundsOn = c.soundOn;
    SoundManager::PlaySoundEffect(c.request);
    EXPECT_EQ(Heard(), c.heard) << c.request << " sound " << c.soundOn;
    // One line is printed per request and not per clip: "Button" plays two clips but prints a
    // single line. A request that plays nothing prints nothing.
    const std::vector<std::string> expectedLines =
        c.heard.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::string("sound: ") + c.request};
    EXPECT_EQ(lines, expectedLines) << c.request;
  }
  recorder->Clear();
  Tarnkit::SaveManager::saveContainer.settings.isSoundsOn = true;
  // The button shortcut plays the same two entries as a request for "Button".
  manager->PlaySoundUIButton();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"click@1.00", "click2@0.50"}));
}

TEST_F(SoundAndHapticsTest, ASecondManagerRemovesItselfAndTheFirstStaysUntilItGoes) {
  engine::GameObject* other = engine::GameObject::Create("MoreSounds");
  auto* second = other->AddComponent<SoundManager>();
  // The reference turns empty when its component is destroyed, where a raw pointer could not tell.
  engine::Ref<SoundManager> secondRef(second);
  // The duplicate gets a frame to remove itself before the checks.
  Frames(1);
  EXPECT_EQ(SoundManager::Instance(), manager);
  EXPECT_FALSE(secondRef) << "the duplicate component went";
  EXPECT_NE(other, nullptr);
  // The static instance must be cleared with its object, or the request below would reach a
  // destroyed manager.
  engine::DestroyImmediate(manager->gameObject());
  EXPECT_EQ(SoundManager::Instance(), nullptr);
  SoundManager::PlaySoundEffect("Button");  // no manager: silence, no crash
  EXPECT_TRUE(recorder->played().empty());
}

TEST_F(SoundAndHapticsTest, PulsesPassThroughOnlyWhileVibrationIsOnAndNoneGivesNone) {
  Tarnkit::SaveManager::saveContainer.settings.isVibrationsOn = true;
  // Runs through the eight values from 0 to 7. All but None give a pulse, and so seven pulses and
  // seven lines are expected.
  for (int t = 0; t <= 7; ++t) HapticManager::CallHaptic(static_cast<HapticTypes>(t));
  EXPECT_EQ(sdk::Haptics::Total(), 7) << "None has no pulse";
  EXPECT_EQ(sdk::Haptics::Count(sdk::HapticType::HeavyImpact), 1);
  EXPECT_EQ(lines.front(), "haptic: Selection");
  EXPECT_EQ(lines.back(), "haptic: HeavyImpact");
  EXPECT_EQ(lines.size(), 7u);

  Tarnkit::SaveManager::saveContainer.settings.isVibrationsOn = false;
  lines.clear();
  HapticManager::CallHaptic(HapticTypes::Success);
  // Still the seven from before: with vibration off, neither a pulse nor a line is added.
  EXPECT_EQ(sdk::Haptics::Total(), 7);
  EXPECT_TRUE(lines.empty());
}

TEST_F(SoundAndHapticsTest, TheThrottleCountsGameTimeAndStandsStillAtTimeScaleZero) {
  Tarnkit::SaveManager::saveContainer.settings.isVibrationsOn = true;
  // The first two seconds: lastTimeUsed starts at 0, so a 2 s throttle lets nothing through.
  for (int i = 0; i < 110; ++i) {
    // 110 frames at 1/60 s are about 1.83 s, just short of the two-second throttle counted from 0.
    HapticManager::CallHapticOnRepeat(HapticTypes::LightImpact, 2.0f);
    Frames(1);
  }
  EXPECT_EQ(sdk::Haptics::Total(), 0);
  // Every frame for one second at 0.1 s: about ten.
  sdk::Haptics::ResetRecord();
  for (int i = 0; i < 60; ++i) {
    HapticManager::CallHapticOnRepeat(HapticTypes::LightImpact, 0.1f);
    Frames(1);
  }
  // 0.1 s is six frames, which gives ten pulses. If rounding makes a wait last seven frames there
  // are nine, so a small range is allowed.
  EXPECT_GE(sdk::Haptics::Total(), 9);
  EXPECT_LE(sdk::Haptics::Total(), 11);
  // Paused: the game clock stands, so nothing after the first.
  sdk::Haptics::ResetRecord();
  // Ten frames are about 0.17 s, longer than the 0.1 s throttle, so the first request in the pause
  // gets through.
  Frames(10);
  engine::Time::SetTimeScale(0.0f);
  for (int i = 0; i < 60; ++i) {
    HapticManager::CallHapticOnRepeat(HapticTypes::Selection, 0.1f);
    Frames(1);
  }
  engine::Time::SetTimeScale(1.0f);
  // After that first pulse no game time passes, so the other 59 requests are all held back, though
  // real frames went by.
  EXPECT_EQ(sdk::Haptics::Total(), 1);
  // With vibration off a request still moves the clock, so one right after it is held back.
  Frames(10);
  Tarnkit::SaveManager::saveContainer.settings.isVibrationsOn = false;
  HapticManager::CallHapticOnRepeat(HapticTypes::Selection, 0.1f);
  Tarnkit::SaveManager::saveContainer.settings.isVibrationsOn = true;
  HapticManager::CallHapticOnRepeat(HapticTypes::Selection, 0.1f);
  // The count is still the one from the pause. The request made with vibration off sent nothing
  // but did set the last time, so the second, at the same game time, came too early.
  EXPECT_EQ(sdk::Haptics::Total(), 1);
}

TEST_F(SoundAndHapticsTest, TheMusicLoopsWhileItsSwitchIsOnAndFollowsItsChanges) {
  // The music switch is stored in the player prefs, so the test works in a temporary folder of its
  // own.
  const std::filesystem::path dir = test_support::UniqueTempPath("tl_music");
  engine::Application::SetDataDirectory(dir.string());
  // The reload makes the prefs read from the new folder, and clearing them leaves no stored
  // switch, so the default applies.
  engine::PlayerPrefs::Reload();
  engine::PlayerPrefs::DeleteAll();
  engine::GameObject* go = engine::GameObject::Create("Music");
  auto* music = go->AddComponent<MusicPlayer>();
  // The clip's name is what the recorder reports as the running loop and what the printed line
  // shows.
  music->music = engine::SoundSynth::Beep("Music", 220.0f, 1.0f);
  Frames(1);
  EXPECT_EQ(recorder->loop(), "Music") << "on when never turned off";
  EXPECT_EQ(lines, (std::vector<std::string>{"sound: Music"}));
  SoundSwitches::SetMusicOn(false);
  // No tick is needed: the player hears the change of the switch and stops the loop within the
  // call.
  EXPECT_EQ(recorder->loop(), "");
  SoundSwitches::SetMusicOn(true);
  EXPECT_EQ(recorder->loop(), "Music");
  // One start from the first frame and one from switching back on.
  EXPECT_EQ(recorder->loopStarts(), 2);
  engine::DestroyImmediate(go);
  EXPECT_EQ(recorder->loop(), "") << "gone with its player";
  SoundSwitches::SetMusicOn(false);  // nobody listens any more: no crash
  SoundSwitches::SetMusicOn(true);
  // Still two: the destroyed player no longer follows the switch, so turning it on starts nothing.
  EXPECT_EQ(recorder->loopStarts(), 2);
  // The data folder is set back and the prefs are read again before the temporary folder is
  // deleted, so nothing later works on the removed one.
  engine::Application::SetDataDirectory("");
  engine::PlayerPrefs::Reload();
  std::filesystem::remove_all(dir);
}

}  // namespace
