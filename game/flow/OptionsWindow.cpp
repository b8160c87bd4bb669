/*
 * Shows the sound and music settings as toggles and passes changes to the window's opener. Awake
 * connects the toggles, Initialize fills them and the two callbacks from the parameters, and later
 * changes all go through Toggled. The toggles themselves hold the shown state, and the pictures
 * are derived from it.
 */
#include "game/flow/OptionsWindow.h"

#include <cstdio>
#include <string>

#include "framework/analytics/ButtonClickAnalytics.h"
#include "framework/ui/GameUI.h"

namespace {
// Pictures are optional; a null one is skipped.
void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void OptionsWindow::Awake() {
  if (engine::Toggle* t = m_soundToggle.get()) t->onValueChanged.Add(this, &OptionsWindow::OnSoundToggled);
  if (engine::Toggle* t = m_musicToggle.get()) t->onValueChanged.Add(this, &OptionsWindow::OnMusicToggled);
}

void OptionsWindow::OnDestroy() {
  if (engine::Toggle* t = m_soundToggle.get()) t->onValueChanged.Remove(this, &OptionsWindow::OnSoundToggled);
  if (engine::Toggle* t = m_musicToggle.get()) t->onValueChanged.Remove(this, &OptionsWindow::OnMusicToggled);
  Window::OnDestroy();
}

bool OptionsWindow::Initialize(Framework::WindowOpenMode openMode, const Framework::ParameterContainer& parameters,
                               bool refreshed) {
  Window::Initialize(openMode, parameters, refreshed);
  bool sound = true;
  bool music = true;
  Framework::ParameterContainer::BoolCallback soundChanged;
  Framework::ParameterContainer::BoolCallback musicChanged;
  std::string error;
  // Reading stops at the first key that fails, so the message is about that one. The values go
  // into locals, and the members and toggles are touched only after all four reads succeed, so a
  // failed call leaves them as they were.
  if (!parameters.TryGet(SOUND_STATE_KEY, sound, &error) || !parameters.TryGet(MUSIC_STATE_KEY, music, &error) ||
      !parameters.TryGet(SOUND_STATE_CHANGED_CALLBACK, soundChanged, &error) ||
      !parameters.TryGet(MUSIC_STATE_CHANGED_CALLBACK, musicChanged, &error)) {
    std::fprintf(stderr, "OptionsWindow '%s': %s\n", windowId().c_str(), error.c_str());
    return false;
  }
  m_soundStateChangedCallback = std::move(soundChanged);
  m_musicStateChangedCallback = std::move(musicChanged);
  // A notifying set would call the opener back, play the click and send analytics for a change the
  // player did not make. The handlers stay silent, so the pictures need the explicit Refresh
  // below.
  if (engine::Toggle* t = m_soundToggle.get()) t->SetIsOnWithoutNotify(sound);
  if (engine::Toggle* t = m_musicToggle.get()) t->SetIsOnWithoutNotify(music);
  Refresh();
  return true;
}

void OptionsWindow::Refresh() {
  // One picture of the pair is switched on and the other off; without a toggle there is no state
  // to show and both stay as they are.
  if (const engine::Toggle* t = m_soundToggle.get()) {
    Show(m_soundOnImage.get(), t->isOn());
    Show(m_soundOffImage.get(), !t->isOn());
  }
  if (const engine::Toggle* t = m_musicToggle.get()) {
    Show(m_musicOnImage.get(), t->isOn());
    Show(m_musicOffImage.get(), !t->isOn());
  }
}

void OptionsWindow::OnSoundToggled(bool toggled) {
  Toggled("SoundToggle", m_soundToggle.get(), m_soundStateChangedCallback, toggled);
}

void OptionsWindow::OnMusicToggled(bool toggled) {
  Toggled("MusicToggle", m_musicToggle.get(), m_musicStateChangedCallback, toggled);
}

void OptionsWindow::Toggled(const char* buttonName, engine::Toggle* toggle,
                            const Framework::ParameterContainer::BoolCallback& callback, bool toggled) {
  Refresh();
  // The toggles are connected from Awake on, so a change can arrive before Initialize has supplied
  // a callback.
  if (callback) callback(toggled);
  Framework::GameUI::PlayButtonSound(m_toggleClickedSound);
  Framework::ButtonClickAnalytics::Send(buttonName, windowId(), toggle ? toggle->gameObject()->name() : "");
}
