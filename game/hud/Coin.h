// A world coin: thrown out with a spin, then flown in a straight line to a point near the
// view's upper-right corner while it turns and scales, counted into the running total on
// arrival and destroyed. In flight it is out of the physical world (kinematic, collider
// off): it passes through what is on its way.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/routine/Routine.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

class Coin : public engine::Behaviour {
 public:
  /// Seconds (real) between two arrival chimes; every arrival still counts and pulses.
  static constexpr double kArrivalSoundGap = 0.06;

  engine::Ref<engine::Rigidbody> rb;  ///< when empty on creation: the body on the coin's object
  engine::Ref<engine::Collider> coll; ///< when empty on creation: the collider on the coin's object
  engine::AnimationCurve scaleCurve;  ///< scale factor over the normalised flight time
  /// Coins this one counts for on arrival: 1, unless a reward larger than the coins shown
  /// is spread over them (CoinManager::CreateRewardCoins).
  int64_t value = 1;

  void Awake() override;
  void OnDestroy() override;

  /// A random turn, then `force` as an impulse one unit below the centre, so it spins.
  void AddForce(glm::vec3 force);
  /// Flies to `position` in `time` seconds, then counts and goes.
  void LerpToAndDestroy(glm::vec3 position, float time);
  bool flying() const { return _flying; }

 private:
  engine::Routine LerpAndDestroy(glm::vec3 target, float time);
  void Arrive();
  bool _flying = false;
};
