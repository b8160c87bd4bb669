/*
 * Flips a stored state on clicks while interactable, and enables or disables the graphic to match
 * before listeners are told, so they already see the new state.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
  if (value == _isOn) return;
  SetIsOnWithoutNotify(value);
  onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  _isOn = value;
  ShowState();
}

void Toggle::SetGraphic(Graphic* g) {
  _graphic = g;
  ShowState();
}

void Toggle::ShowState() {
  if (Graphic* g = _graphic.get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!_isOn);
}

}  // namespace engine
