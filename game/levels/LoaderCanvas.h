// The boot overlay: what covers the screen while the first scene is made. It turns
// transparent on its first frame and removes itself a tenth of a second later.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"

namespace Tarnkit {

class LoaderCanvas : public engine::Behaviour {
 public:
  static constexpr float kLifetime = 0.1f;  ///< seconds of scaled time before it goes

  engine::Ref<engine::CanvasGroup> canvasGroup;  ///< the overlay's opacity

  /// Starts the clearing routine.
  void Start() override;

 private:
  engine::Routine ClearOverlay();
  void Hide();
};

}  // namespace Tarnkit
