// The options window: sound and music toggles, each showing an on or an off picture, that
// tell the opener of every change.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Toggle.h"
#include "framework/windows/Window.h"

class OptionsWindow : public Framework::Window {
 public:
  static constexpr const char* SOUND_STATE_KEY = "SoundState";
  static constexpr const char* MUSIC_STATE_KEY = "MusicState";
  static constexpr const char* SOUND_STATE_CHANGED_CALLBACK = "SoundChangedCallback";
  static constexpr const char* MUSIC_STATE_CHANGED_CALLBACK = "MusicChangedCallbacks";

  engine::Ref<engine::Toggle> m_soundToggle;
  engine::Ref<engine::GameObject> m_soundOnImage;
  engine::Ref<engine::GameObject> m_soundOffImage;
  engine::Ref<engine::Toggle> m_musicToggle;
  engine::Ref<engine::GameObject> m_musicOnImage;
  engine::Ref<engine::GameObject> m_musicOffImage;
  const engine::AudioClip* m_toggleClickedSound = nullptr;  ///< played on every toggle change
  Framework::ParameterContainer::BoolCallback m_soundStateChangedCallback;
  Framework::ParameterContainer::BoolCallback m_musicStateChangedCallback;

  /// Subscribes the toggle handlers.
  void Awake() override;
  void OnDestroy() override;
  /// Needs all four keys (false otherwise); sets the toggles without notifying and shows
  /// the matching pictures.
  bool Initialize(Framework::WindowOpenMode openMode, const Framework::ParameterContainer& parameters,
                  bool refreshed) override;

 private:
  void Refresh();
  void OnSoundToggled(bool toggled);
  void OnMusicToggled(bool toggled);
  void Toggled(const char* buttonName, engine::Toggle* toggle, const Framework::ParameterContainer::BoolCallback& callback,
               bool toggled);
};
