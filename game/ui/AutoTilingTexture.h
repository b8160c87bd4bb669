// Matches a material's tiling to its object's scale once, on creation, then switches off.
#pragma once

#include "engine/core/Component.h"

namespace Tarnkit::Utils {

class AutoTilingTexture : public engine::Behaviour {
 public:
  /// Main texture tiling of the renderer's own material = (scale x, scale y); then disabled,
  /// with or without a mesh renderer.
  void Awake() override;
};

}  // namespace Tarnkit::Utils
