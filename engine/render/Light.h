// The scene's directional light (the sun): colour, intensity, direction from its transform.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

/// Light travels along the transform's forward. The renderer uses the first enabled light.
class Light : public Behaviour {
 public:
  ~Light() override;

  /// The first enabled light in waking order, or null.
  static Light* main();

  glm::vec3 color{1.0f, 0.96f, 0.84f};
  float intensity = 1.0f;
  /// How much of this light a shadow takes away: 0 draws no shadows, 1 leaves shadowed
  /// surfaces only the ambient light.
  float shadowStrength = 0.6f;

  /// The direction the light travels in, world space, unit length.
  glm::vec3 direction() const;

  void Awake() override;

 private:
  static std::vector<Light*>& Registry();
  bool _registered = false;
};

}  // namespace engine
