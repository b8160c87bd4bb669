// Behaviours the gameplay HUD's template is made of: the row that lays out the step pins,
// and the feed that shows the player's touches on the HUD's virtual stick.
#pragma once

#include "engine/core/Component.h"

namespace content {

/// Places the active children side by side, `spacing` canvas units apart, centred on the
/// row (the hidden pins of a short world take no place).
class PinRow : public engine::Behaviour {
 public:
  float spacing = 70.0f;
  void LateUpdate() override;
};

/// While the HUD shows its virtual stick: a press activates it where the finger is, a drag
/// moves the knob, a release puts it back at rest. The first press of play is the start of
/// play for the HUD (its hand tutorial ends); the tap that started play is not one.
class HudStickFeed : public engine::Behaviour {
 public:
  void Update() override;

 private:
  bool _wasOpen = false;  // the HUD was open at the last frame
  bool _pressed = false;  // a press seen since the HUD opened is held
  bool _started = false;
};

}  // namespace content
