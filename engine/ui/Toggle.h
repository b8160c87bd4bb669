// An on/off control: a click flips it; `graphic` (the check mark) shows only while on.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  /// Raised with the new state whenever SetIsOn (or a click) changes it.
  Event<bool> onValueChanged;

  bool isOn() const { return _isOn; }
  /// Changes the state and, when it changed, raises onValueChanged.
  void SetIsOn(bool value);
  /// Changes the state without raising onValueChanged (windows restoring saved state).
  void SetIsOnWithoutNotify(bool value);
  Graphic* graphic() const { return _graphic.get(); }
  /// The picture shown while on; it is enabled and disabled to match the state.
  void SetGraphic(Graphic* g);

  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override { ShowState(); }

 private:
  void ShowState();
  bool _isOn = true;
  Ref<Graphic> _graphic;
};

}  // namespace engine
