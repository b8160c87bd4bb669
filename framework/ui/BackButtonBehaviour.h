// The Android back button (Escape on desktop): closes the top window of the window stack,
// or else toggles a target object or calls a callback. The game flow switches the whole
// behaviour on (menu) and off (end screens).
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Framework {

/// One press is handled once, however many of these listen: the first in update order
/// takes it. With closesStackedWindows, an open stacked window takes the press first
/// (closed as the player's doing, animated). Otherwise `onBack` is called when set, else
/// `target` is switched on when off and off when on.
class BackButtonBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;
  std::function<void()> onBack;
  bool closesStackedWindows = true;

  /// The global switch; on at start.
  static bool behaviourOn() { return _on; }
  static void SetBehaviourOn(bool on) { _on = on; }

  /// What a back press does, callable directly (a UI back arrow). False when it did nothing.
  bool HandleBack();

  void Update() override;

 private:
  static inline bool _on = true;
  static inline long long _handledFrame = -1;
};

}  // namespace Framework
