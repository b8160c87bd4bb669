// Draws the particle system on its own object as confetti on a screen canvas: the system
// simulates in the object's local space (canvas units), this graphic turns each particle
// into a small spinning slip of paper. The world camera leaves such objects out (they sit
// on the UI layer), so they show only over the screen's windows.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace content {

class UiParticles : public engine::Graphic {
 public:
  /// Each particle keeps one of these (times the particle's own colour) for its whole life.
  std::vector<glm::vec4> palette{{1.0f, 0.8f, 0.2f, 1.0f}, {0.25f, 0.6f, 1.0f, 1.0f}, {0.95f, 0.3f, 0.45f, 1.0f},
                                 {0.3f, 0.85f, 0.45f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
  float spin = 540.0f;  ///< degrees per second of life

  void Populate(engine::QuadSink& sink) const override;
};

}  // namespace content
