// The game's synthesised sounds, read as samples: every event has its own effect, none
// clips, all share one loudness, no two sound alike, and the music loop joins seamlessly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/GameSounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"
#include "game/services/SoundSettings.h"

namespace {

float Peak(const std::vector<float>& s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

// Zero crossings per second: a rough brightness, enough to tell a thud from a chirp.
float Crossings(const std::vector<float>& s) {
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
  return n / (static_cast<float>(s.size()) / engine::AudioClip::kFrequency);
}

float Db(float ratio) { return 20.0f * std::log10(ratio); }

TEST(GameSoundsTest, EveryEventHasItsOwnEffectUnclippedAtOneLoudness) {
  const Tarnkit::SoundSettings& settings = content::GameSoundSettings();
  std::set<std::string> names;
  for (const auto& e : settings.Li_SoundEffects) names.insert(e.s_SoundEffectName);
  for (const char* event : {"Capture", "Snap", "Bounce", "Shot", "Hit", "Death", "FightWon", "FightLost", "CoinBurst",
                            "CoinArrival", "Win", "Lose", "Button"}) {
    EXPECT_EQ(names.count(event), 1u) << event;
  }
  struct Seen {
    std::string name;
    float seconds, brightness;
  };
  std::vector<Seen> seen;
  for (const auto& e : settings.Li_SoundEffects) {
    ASSERT_NE(e.Audio_Clip, nullptr) << e.s_SoundEffectName;
    const std::vector<float>& s = e.Audio_Clip->data();
    ASSERT_FALSE(s.empty()) << e.s_SoundEffectName;
    EXPECT_LE(Peak(s), 0.9f + 1e-6f) << e.s_SoundEffectName << " clips";
    const float loudness = engine::SoundSynth::ShortTermLoudness(s);
    EXPECT_NEAR(Db(loudness / content::kEffectLoudness), 0.0f, 1.0f) << e.s_SoundEffectName;
    EXPECT_GT(e.volume, 0.0f);
    EXPECT_LE(e.volume, 1.0f);
    EXPECT_LE(e.Audio_Clip->length(), 1.5f) << "effects stay short";
    EXPECT_LT(std::fabs(s.back()), 0.01f) << e.s_SoundEffectName << " ends in a click";
    seen.push_back({e.s_SoundEffectName, e.Audio_Clip->length(), Crossings(s)});
  }
  // No two effects alike: each differs from every other in length or in brightness.
  for (size_t i = 0; i < seen.size(); ++i) {
    for (size_t j = i + 1; j < seen.size(); ++j) {
      const bool longer = std::fabs(seen[i].seconds - seen[j].seconds) > 0.015f;
      const bool brighter = std::fabs(seen[i].brightness - seen[j].brightness) >
                            0.1f * std::max(seen[i].brightness, seen[j].brightness);
      EXPECT_TRUE(longer || brighter) << seen[i].name << " and " << seen[j].name << " sound alike";
    }
  }
}

TEST(GameSoundsTest, TheMusicLoopsSeamlesslyUnderTheEffects) {
  const auto music = content::MusicLoop();
  ASSERT_NE(music, nullptr);
  const std::vector<float>& s = music->data();
  EXPECT_GT(music->length(), 8.0f) << "long enough not to nag";
  EXPECT_LE(Peak(s), 0.9f + 1e-6f);
  EXPECT_LT(engine::SoundSynth::ShortTermLoudness(s), content::kEffectLoudness) << "under the effects";
  // The last and the first samples meet without a jump.
  EXPECT_LT(std::fabs(s.back()), 0.01f);
  EXPECT_LT(std::fabs(s.front()), 0.01f);
  // Sound all the way through: no silent second in the loop.
  const size_t second = engine::AudioClip::kFrequency;
  for (size_t at = 0; at + second <= s.size(); at += second) {
    const std::vector<float> part(s.begin() + static_cast<long>(at), s.begin() + static_cast<long>(at + second));
    EXPECT_GT(Peak(part), 0.05f) << "silent at " << at / second << " s";
  }
}

}  // namespace
