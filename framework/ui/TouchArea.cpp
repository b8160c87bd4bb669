/*
 * Turns the frame's pointer state into down, up and click events, with _pressed tying a release to
 * a press that began on the same area.
 */
#include "framework/ui/TouchArea.h"

#include "engine/input/Input.h"

namespace Framework {

bool TouchArea::Contains(glm::vec2 pixel) const {
  if (_hitTest) return _hitTest(*this, pixel);
  return !_rect || _rect->Contains(pixel);
}

void TouchArea::Update() {
  using engine::Input;
  const glm::vec2 p = Input::pointerPosition();
  engine::Ref<TouchArea> self(this);  // a listener may destroy the area
  if (Input::GetPointerDown() && Contains(p)) {
    _pressed = true;
    _pressPosition = p;
    Raise(TouchEventType::PointerDown, {p, _pressPosition});
    if (!self || !isActiveAndEnabled()) return;
  }
  // Tested separately from the press, not as an else, so a tap pressed and released within one
  // frame still raises all its events.
  if (Input::GetPointerUp() && _pressed) {
    _pressed = false;
    Raise(TouchEventType::PointerUp, {p, _pressPosition});
    if (!self || !isActiveAndEnabled()) return;
    if (Contains(p)) Raise(TouchEventType::PointerClick, {p, _pressPosition});
  }
}

void TouchArea::Raise(TouchEventType type, const TouchEventData& data) { _events.Invoke(*this, type, data); }

}  // namespace Framework
