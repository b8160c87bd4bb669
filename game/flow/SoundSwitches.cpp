/*
 * Reads and writes two switches kept in separate stores, writing each out as soon as it is set.
 */
#include "game/flow/SoundSwitches.h"

#include "engine/platform/PlayerPrefs.h"
#include "game/levels/SaveManager.h"

bool SoundSwitches::SoundOn() { return Tarnkit::SaveManager::saveContainer.settings.isSoundsOn; }

void SoundSwitches::SetSoundOn(bool on) {
  Tarnkit::SaveManager::saveContainer.settings.isSoundsOn = on;
  Tarnkit::SaveManager::Save(true);
}

bool SoundSwitches::MusicOn() { return engine::PlayerPrefs::GetInt(kMusicOnKey, 1) != 0; }

void SoundSwitches::SetMusicOn(bool on) {
  engine::PlayerPrefs::SetInt(kMusicOnKey, on ? 1 : 0);
  engine::PlayerPrefs::Save();
  // Raised after the write, so a listener calling MusicOn() reads the new state.
  musicChanged.Invoke(on);
}
