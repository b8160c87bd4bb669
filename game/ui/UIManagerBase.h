// The scene's UI manager as the panel base needs it: its single-instance slot, the pop
// curve and the pop routine. The complete manager (Tarnkit::UIManager, game/screens) adds
// the screen registry and the end-of-level sequence, which call the HUDs; the panel base
// and the HUDs reach the pop through this class, so the dependency stays one way.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/routine/Routine.h"

namespace engine {
class Transform;
}

namespace Tarnkit {

class UIManagerBase : public engine::Behaviour {
 public:
  /// The scene's manager; set on creation, cleared when that manager goes.
  static inline UIManagerBase* Instance = nullptr;

  /// Uniform scale of a popping object over normalised time 0..1 (the designer shapes the
  /// overshoot; not clamped).
  engine::AnimationCurve animationPop;

  void Awake() override;
  void OnDestroy() override;

  /// Activates `_t_Object` and scales it along the pop curve for `duration` seconds of real
  /// time (so it also plays at time scale 0), then sets its scale to exactly 1. Started by
  /// the caller on a component of its own. A duration of 0 (or less, or NaN) goes straight
  /// to scale 1; an object destroyed during the pop ends it. The curve is copied when the
  /// pop starts, so the pop outlives this manager.
  engine::Routine ObjectPop(float duration, engine::Transform* _t_Object);
};

}  // namespace Tarnkit
