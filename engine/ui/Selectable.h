// The base of the controls a player presses (Button, Toggle): the interactable switch.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {


class Selectable : public Behaviour {
 public:
  bool interactable() const { return _interactable; }
  void SetInteractable(bool v) { _interactable = v; }
  /// Interactable, active and enabled, and no CanvasGroup above forbids it.
  bool IsInteractable() const;
  /// The graphic that shows the control (usually the Image on its object); optional.
  Graphic* targetGraphic() const { return _targetGraphic.get(); }
  void SetTargetGraphic(Graphic* g) { _targetGraphic = g; }

 private:
  bool _interactable = true;
  Ref<Graphic> _targetGraphic;
};

}  // namespace engine
