// A full-screen tint that flashes up and fades: the screen's answer to a fight won (light)
// or lost (red). Drawn over the arena and the HUD, under the buttons and windows.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace content {

class ScreenFlash : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> image;  ///< stretched over the screen; never a raycast target

  /// Shows `color` at once and fades its alpha to 0 over `seconds` (scaled time: a pause
  /// holds it).
  void Flash(glm::vec4 color, float seconds);
  void Update() override;
  /// The alpha shown now (0 when idle).
  float alpha() const;

 private:
  glm::vec4 _color{0.0f};
  float _seconds = 0.0f;
  float _age = 0.0f;
};

}  // namespace content
