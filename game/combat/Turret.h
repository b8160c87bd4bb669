// A gun with a turning head and several barrels: fires on a timer, alternating between
// the odd and the even barrels, and looks for a new target as soon as it has none.
#pragma once

#include "game/combat/Unit.h"

namespace engine {
class Transform;
}

class Turret : public Unit {
 public:
  engine::Transform* rotatingPart = nullptr;  ///< the head that turns; set by content

  /// Barrels at even positions of the weapon list when the right side is up, else odd
  /// ones; then the other side. The first volley is the odd side.
  void Shoot() override;

  bool rightSide() const { return _rightSide; }

 protected:
  /// Unit's update, the volley timer (a volley once the head faces the target; the time
  /// until then counts on), then a new target query while fighting without a living target.
  void Update() override;
  /// The head turns towards the target, the direction taken from the turret's position.
  void RotateToTarget() override;
  const engine::Transform* AimPart() const override { return rotatingPart; }

 private:
  bool _rightSide = false;
  float _timeCpt = 0.0f;  // seconds since the last volley; grows on while there is no target
};
