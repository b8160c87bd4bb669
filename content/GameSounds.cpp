#include "content/GameSounds.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/FlowData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/ui/GameUI.h"
#include "framework/windows/Window.h"
#include "game/services/HapticManager.h"
#include "game/services/MusicPlayer.h"
#include "game/services/SoundManager.h"
#include "game/services/SoundSettings.h"
#include "game/shared/Feedback.h"

namespace content {

namespace {

using Layer = engine::SoundSynth::Layer;
using Sounds = Tarnkit::Feedback::Sounds;

constexpr float kEffectsVolume = 0.5f;
constexpr float kMusicVolume = 0.35f;

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float Note(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// A plucked note: a sine with a softer octave above, so it reads as an instrument.
void Pluck(std::vector<Layer>& layers, float start, int midi, float seconds, float level = 0.5f) {
  layers.push_back({.start = start, .duration = seconds, .startHz = Note(midi), .endHz = Note(midi), .tone = level,
                    .attack = 0.004f});
  layers.push_back({.start = start, .duration = seconds * 0.6f, .startHz = Note(midi + 12), .endHz = Note(midi + 12),
                    .tone = level * 0.3f, .attack = 0.004f});
}

std::shared_ptr<engine::AudioClip> Effect(const std::string& name, const std::vector<Layer>& layers) {
  std::vector<float> samples = engine::SoundSynth::Render(layers);
  engine::SoundSynth::Normalise(samples, kEffectLoudness);
  return engine::AudioClip::FromSamples(name, std::move(samples));
}

std::vector<Layer> Arpeggio(const std::vector<int>& notes, float step, float last) {
  std::vector<Layer> layers;
  for (size_t i = 0; i < notes.size(); ++i) {
    const bool final = i + 1 == notes.size();
    Pluck(layers, step * static_cast<float>(i), notes[i], final ? last : step * 1.6f);
  }
  return layers;
}

Tarnkit::SoundSettings BuildSettings() {
  Tarnkit::SoundSettings settings;
  auto add = [&](const std::string& name, const std::vector<Layer>& layers, float volume) {
    settings.Li_SoundEffects.push_back({name, Effect(name, layers), volume});
  };
  // A bright upward chirp: a tile joins.
  add(Sounds::kCapture, {{.duration = 0.12f, .startHz = 520.0f, .endHz = 1040.0f, .tone = 0.6f, .attack = 0.003f},
                         {.start = 0.05f, .duration = 0.1f, .startHz = 1040.0f, .endHz = 1300.0f, .tone = 0.3f}},
      0.8f);
  // A short wooden knock: the tile lands in its slot.
  add(Sounds::kSnap, {{.duration = 0.07f, .startHz = 260.0f, .endHz = 150.0f, .tone = 0.7f, .noise = 0.3f,
                       .noiseStartHz = 2500.0f, .noiseEndHz = 600.0f, .attack = 0.001f}},
      0.6f);
  // A low soft thud: the group meets a wall.
  add(Sounds::kBounce, {{.duration = 0.2f, .startHz = 150.0f, .endHz = 60.0f, .tone = 0.8f, .noise = 0.25f,
                         .noiseStartHz = 500.0f, .noiseEndHz = 150.0f, .attack = 0.002f}},
      0.7f);
  // A quick falling zap: a shot.
  add(Sounds::kShot, {{.duration = 0.1f, .startHz = 1500.0f, .endHz = 380.0f, .tone = 0.5f, .noise = 0.35f,
                       .noiseStartHz = 4000.0f, .noiseEndHz = 900.0f, .attack = 0.001f}},
      0.35f);
  // A dull crack: a shot lands.
  add(Sounds::kHit, {{.duration = 0.08f, .startHz = 320.0f, .endHz = 180.0f, .tone = 0.4f, .noise = 0.6f,
                      .noiseStartHz = 1800.0f, .noiseEndHz = 400.0f, .attack = 0.001f}},
      0.45f);
  // A long slide down with a puff: a unit falls.
  add(Sounds::kDeath, {{.duration = 0.45f, .startHz = 440.0f, .endHz = 110.0f, .tone = 0.6f, .attack = 0.005f},
                       {.duration = 0.3f, .tone = 0.0f, .noise = 0.4f, .noiseStartHz = 900.0f, .noiseEndHz = 200.0f}},
      0.6f);
  // C major, up: the fight is won. A minor fall: it is lost.
  add(Sounds::kFightWon, Arpeggio({72, 76, 79}, 0.08f, 0.3f), 0.8f);
  add(Sounds::kFightLost, Arpeggio({67, 63, 60}, 0.11f, 0.4f), 0.8f);
  // A sparkle of high notes: coins spray out.
  add(Sounds::kCoinBurst, Arpeggio({88, 84, 91, 86, 93}, 0.035f, 0.2f), 0.6f);
  // The pick-up interval, short: one coin lands.
  add(Sounds::kCoinArrival, {{.duration = 0.06f, .startHz = Note(83), .endHz = Note(83), .tone = 0.5f},
                             {.start = 0.05f, .duration = 0.14f, .startHz = Note(88), .endHz = Note(88), .tone = 0.5f}},
      0.35f);
  // A fanfare up to the octave: the level is won. Three slow falling notes: it is lost.
  add(Sounds::kWin, Arpeggio({60, 64, 67, 72}, 0.12f, 0.7f), 1.0f);
  add(Sounds::kLose, Arpeggio({64, 60, 55}, 0.25f, 0.7f), 1.0f);
  // A tick, a pop and a higher tick: buttons, windows and toggles.
  add(Sounds::kButton, {{.duration = 0.03f, .startHz = 1800.0f, .endHz = 900.0f, .tone = 0.5f, .noise = 0.25f,
                         .attack = 0.001f}},
      0.5f);
  add("WindowOpen", {{.duration = 0.09f, .startHz = 300.0f, .endHz = 900.0f, .tone = 0.7f, .attack = 0.002f}}, 0.6f);
  add(Flow().toggleSound ? Flow().toggleSound->name() : std::string("ToggleClick"),
      {{.duration = 0.05f, .startHz = 1320.0f, .endHz = 1320.0f, .tone = 0.6f}}, 0.5f);
  return settings;
}

engine::AudioSource* SoundObject() {
  static engine::Ref<engine::AudioSource> source;
  if (source) return source.get();
  engine::GameObject* go = engine::GameObject::Create("GameSounds");
  engine::DontDestroyOnLoad(go);
  source = go->AddComponent<engine::AudioSource>();
  // Headroom: a few effects over the music must still sum below full scale.
  source->SetVolume(kEffectsVolume);
  auto* manager = go->AddComponent<Tarnkit::SoundManager>();
  manager->AuS_SoundsEffects = source.get();
  manager->soundSettings = &GameSoundSettings();
  auto* music = go->AddComponent<MusicPlayer>();
  music->music = MusicLoop();
  music->volume = kMusicVolume;
  return source.get();
}

}  // namespace

Tarnkit::SoundSettings& GameSoundSettings() {
  static Tarnkit::SoundSettings settings = BuildSettings();
  return settings;
}

std::shared_ptr<engine::AudioClip> MusicLoop() {
  static std::shared_ptr<engine::AudioClip> loop = [] {
    // Eight bars at 112 beats a minute over C, A minor, F, G: a soft bass on each beat and
    // a plucked arpeggio in eighths. Every note ends inside the loop, so it joins seamlessly.
    constexpr float beat = 60.0f / 112.0f;
    const int roots[] = {48, 45, 41, 43};
    const int chords[][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    std::vector<Layer> layers;
    for (int bar = 0; bar < 8; ++bar) {
      const int c = bar % 4;
      for (int b = 0; b < 4; ++b) {
        const float t = (bar * 4 + b) * beat;
        layers.push_back({.start = t, .duration = beat * 0.9f, .startHz = Note(roots[c]), .endHz = Note(roots[c]),
                          .tone = 0.35f, .attack = 0.01f});
        for (int e = 0; e < 2; ++e) {
          const int note = chords[c][(b * 2 + e) % 3] + (e == 1 && b == 3 ? 12 : 0);
          Pluck(layers, t + e * beat * 0.5f, note, beat * 0.45f, 0.18f);
        }
      }
    }
    std::vector<float> samples = engine::SoundSynth::Render(layers);
    samples.resize(static_cast<size_t>(32 * beat * engine::AudioClip::kFrequency), 0.0f);
    engine::SoundSynth::Normalise(samples, kEffectLoudness * 0.8f);
    return engine::AudioClip::FromSamples("Music", std::move(samples));
  }();
  return loop;
}

void InstallGameSounds() {
  SoundObject();
  Tarnkit::Feedback::SetSoundPlayer([](const std::string& name) { Tarnkit::SoundManager::PlaySoundEffect(name); });
  Tarnkit::Feedback::SetHapticPlayer([](Tarnkit::Feedback::Haptic type, float repeatDelay) {
    const auto t = static_cast<Tarnkit::Haptic::HapticTypes>(static_cast<int>(type));
    if (repeatDelay > 0.0f) {
      Tarnkit::Haptic::HapticManager::CallHapticOnRepeat(t, repeatDelay);
    } else {
      Tarnkit::Haptic::HapticManager::CallHaptic(t);
    }
  });
  Framework::Window::SetOpeningSound([](Framework::Window&) { Tarnkit::SoundManager::PlaySoundEffect("WindowOpen"); });
  Framework::GameUI::SetButtonSoundPlayer([](const engine::AudioClip* clip) {
    Tarnkit::SoundManager::PlaySoundEffect(clip ? clip->name() : std::string(Sounds::kButton));
  });
}

}  // namespace content
