/*
 * Sets up the start screen from two optional settings objects. Awake publishes the instance, Start
 * fills in the title, picture and message, and OnDestroy withdraws the instance.
 */
#include "game/screens/StartScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Tarnkit {

void StartScreen::Awake() {
  _instance = this;
  UIBehaviourBase::Awake();
}

void StartScreen::OnDestroy() {
  // A screen that has been replaced as the instance must not clear its successor.
  if (_instance.get() == this) _instance = nullptr;
}

void StartScreen::Start() {
  PrintGameName();
  SetVisualTutoOnScreen(gameSettings ? gameSettings->tutoOnStartScreen : eTutoOnScreen::None);
  if (engine::Text* message = tapToPlayMessage.get()) {
    message->gameObject()->SetActive(!(gameSettings && gameSettings->disableTapToPlayText));
  }
}

void StartScreen::PrintGameName() {
  if (engine::Text* title = gameTitle.get(); title && buildSettings) title->SetText(buildSettings->gameName);
}

void StartScreen::SetVisualTutoOnScreen(eTutoOnScreen _tutoOnScreen) {
  auto show = [](const engine::Ref<engine::GameObject>& picture, bool on) {
    if (engine::GameObject* p = picture.get()) p->SetActive(on);
  };
  // The three calls cover on and off alike, so a new choice also hides the previous picture.
  show(tutoTapSwerve, _tutoOnScreen == eTutoOnScreen::TapSwerve);
  show(tutoTapHold, _tutoOnScreen == eTutoOnScreen::TapHold);
  show(tutoTapSlide, _tutoOnScreen == eTutoOnScreen::TapSlide);
}

}  // namespace Tarnkit
