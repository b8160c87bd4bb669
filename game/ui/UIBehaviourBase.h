// The base of every toolkit panel: a canvas shown and hidden, an optional fade of its
// canvas group, and buttons that pop in one after another each time the panel opens.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/ui/UIBehaviour.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Transform;
}  // namespace engine

class UIBehaviourBase : public UIBehaviour {
 public:
  bool useFade = false;         ///< opening and closing tween the canvas group's alpha
  float fadeSpeed = 0.2f;       ///< seconds each alpha tween takes (a duration)
  bool enabledOnAwake = false;  ///< whether the canvas is on once the panel is created
  engine::Ref<engine::Canvas> canvas;            ///< found on the panel's object on creation
  engine::Ref<engine::CanvasGroup> canvasGroup;  ///< found on the panel's object on creation
  /// Popped in, in this order, on every Open; may be empty. A button destroyed meanwhile
  /// is passed over.
  std::vector<engine::Ref<engine::Transform>> bouncyButtons;

  /// Finds the canvas and the canvas group, sets the canvas as enabledOnAwake says and,
  /// with useFade, the alpha to 1 (enabled) or 0. Derived panels publish their Instance
  /// first, then call this.
  void Awake() override;
  /// Canvas on; with useFade the alpha runs to 1 over fadeSpeed; starts "BouncyButtons".
  void Open() override;
  /// Canvas off at once; with useFade the alpha runs to 0 behind it.
  void Close() override;

 private:
  /// Runs the alpha to `to`. The fade still running in the other direction is killed
  /// first: a Close's completion must never hide a panel opened again meanwhile.
  void Fade(float to, bool disableAtEnd);
  /// Every button to scale 0, then each pops in turn through the scene's UI manager.
  engine::Routine BouncyButtons();

  engine::Tween _fade;
};
