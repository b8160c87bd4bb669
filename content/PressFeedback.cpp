/*
 * Loads the shared button style on first use and gives each button's holding component a pointer
 * to that one object.
 */
#include "content/PressFeedback.h"

#include <cstdio>
#include <string>

#include "content/Assets.h"
#include "game/ui/ButtonAnimations.h"
#include "game/ui/ButtonHolding.h"

namespace content {

const ButtonAnimations& GameButtonStyle() {
  // A function's static is initialised once, so a bad file is reported once, not for each button.
  static const ButtonAnimations style = [] {
    std::string error;
    ButtonAnimations s = ButtonAnimations::LoadOrDefaults(AssetPath("button_animations.json"), &error);
    if (!error.empty()) std::fprintf(stderr, "button style: %s (the default style)\n", error.c_str());
    return s;
  }();
  return style;
}

ButtonHolding* AddPressFeedback(engine::GameObject* button) {
  auto* holding = button->AddComponent<ButtonHolding>();
  holding->data = &GameButtonStyle();
  return holding;
}

}  // namespace content
