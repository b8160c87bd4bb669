// The press feedback every button of the game shares: its style, read once from
// assets/button_animations.json, and the component that plays it.
#pragma once

#include "engine/core/GameObject.h"

struct ButtonAnimations;
class ButtonHolding;

namespace content {

/// The game's button style (the defaults, with one message, when the file is bad).
const ButtonAnimations& GameButtonStyle();
/// Makes `button` breathe while idle, grow under a press and spring back on release.
ButtonHolding* AddPressFeedback(engine::GameObject* button);

}  // namespace content
