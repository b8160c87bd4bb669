// Keeps a centred box (a window's panel, a level's notice panel) inside the safe area of
// every phone shape: it scales the box down, never up, just enough to fit.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace content {

/// On a RectTransform anchored at its parent's centre; the parent spans the screen. The
/// scale follows the screen every frame (a phone turned, a window resized). The fit goes on
/// a holder around what animates: a window's pop scales the panel inside it.
class SafeAreaFit : public engine::Behaviour {
 public:
  /// The largest scale (at most 1) at which a box of `size` centred on a `screen`-sized
  /// parent (canvas units) stays within the safe area.
  static float FitScale(glm::vec2 size, glm::vec2 screen);

  void Awake() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit();
};

}  // namespace content
