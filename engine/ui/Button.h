// A pressable control: raises onClick once per click while interactable.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  /// A click from code (tests, the autoplay bot): same rule as a pointer click.
  void Press();
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
