/*
 * Keeps one live manager in a static handle and sends static play requests through it to its audio
 * source. Awake has to claim the handle before a request can play; without a manager, or without
 * its settings, a request returns silently.
 */
#include "game/services/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "framework/Verbose.h"
#include "game/levels/SaveManager.h"
#include "game/services/SoundSettings.h"

namespace Tarnkit {

void SoundManager::Awake() {
  if (_instance && _instance.get() != this) {
    engine::Destroy(this);
    return;
  }
  _instance = this;
}

void SoundManager::OnDestroy() {
  // A duplicate turned away by Awake must not clear the handle of the manager that stays.
  if (_instance.get() == this) _instance.Reset();
}

void SoundManager::PlaySoundEffect(const std::string& _SoundName) {
  if (!SaveManager::saveContainer.settings.isSoundsOn) return;
  SoundManager* manager = _instance.get();
  if (!manager || !manager->soundSettings) return;
  engine::AudioSource* source = manager->AuS_SoundsEffects.get();
  bool heard = false;
  for (const SoundEffect& effect : manager->soundSettings->Li_SoundEffects) {
    if (effect.s_SoundEffectName != _SoundName) continue;
    if (source) source->PlayOneShot(effect.Audio_Clip, effect.volume);
    heard = true;
  }
  if (heard) Framework::Verbose::Print("sound: " + _SoundName);
}

void SoundManager::PlaySoundUIButton() { PlaySoundEffect("Button"); }

}  // namespace Tarnkit
