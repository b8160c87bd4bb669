// On a soldier's animated model: the shooting animation's event calls Shoot here, which
// fires the unit the model belongs to.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Unit;

class Unit_AE : public engine::Behaviour {
 public:
  /// Finds the unit on this object or its nearest ancestor that has one.
  void Awake() override;
  /// The unit fires (nothing when there is none).
  void Shoot();

  Unit* unit() const;

 private:
  engine::Ref<Unit> _unit;
};
