/*
 * Takes the button's callback and the optional reward from the opening parameters and keeps the
 * callback for the press. The button is listened to only between OnEnable and OnDisable.
 */
#include "game/flow/EndGameWindow.h"

#include <cstdio>

bool EndGameWindow::Initialize(Framework::WindowOpenMode openMode, const Framework::ParameterContainer& parameters,
                               bool refreshed) {
  Window::Initialize(openMode, parameters, refreshed);
  std::string error;
  if (!parameters.TryGet(END_GAME_BUTTON_CALLBACK, m_buttonCallback, &error)) {
    std::fprintf(stderr, "EndGameWindow '%s': %s\n", windowId().c_str(), error.c_str());
    // Leaves before the reward display is touched and before m_onShown is called.
    return false;
  }
  engine::GameObject* parent = m_rewardsParent.get();
  engine::Text* label = m_rewardsLabel.get();
  const std::optional<int> shown = parameters.Get<int>(END_GAME_COINS_REWARD);
  if (parent && label) {
    // A reward of 0 still shows, as "+0"; only an absent one hides the display.
    if (const std::optional<int> reward = shown) {
      parent->SetActive(true);
      label->SetText(FormatReward(*reward));
    } else {
      parent->SetActive(false);
    }
  }
  // Called even when the reward display is not set up.
  if (m_onShown) m_onShown(shown.value_or(0));
  return true;
}

void EndGameWindow::OnEnable() {
  if (engine::Button* b = m_endGameButton.get()) b->onClick.Add(this, &EndGameWindow::OnEndGameButtonClicked);
}

void EndGameWindow::OnDisable() {
  if (engine::Button* b = m_endGameButton.get()) b->onClick.Remove(this, &EndGameWindow::OnEndGameButtonClicked);
}

void EndGameWindow::OnEndGameButtonClicked() {
  // The window stays open: the callback changes the level, which closes every window.
  if (!m_buttonCallback) return;
  // From here the hook decides when the game goes on: the callback runs only if the hook calls it.
  if (m_beforeGoingOn) {
    m_beforeGoingOn(m_buttonCallback);
  } else {
    m_buttonCallback();
  }
}
