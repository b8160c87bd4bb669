// Tiles the second material of a platform along its length: five repeats per unit of x
// scale, sampled along one row (vertical tiling 0) so only the horizontal pattern shows.
#pragma once

#include "engine/core/Component.h"

class PlatformTiling : public engine::Behaviour {
 public:
  /// Needs a mesh renderer with at least two materials; without them nothing changes.
  void Start() override;
};
