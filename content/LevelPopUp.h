// The "+n" that rises from a captured tile: the level the group gained, in big gold figures
// on the screen canvas, so it reads at phone size whatever the camera's distance.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace content {

/// On a RectTransform anchored at the canvas's lower-left corner. Follows a world point
/// (projected by the main camera) while it pops in, rises and fades; inactive when done.
class LevelPopUp : public engine::Behaviour {
 public:
  static constexpr float kSeconds = 1.0f;   ///< whole life
  static constexpr float kRise = 170.0f;    ///< canvas units risen over its life

  engine::Ref<engine::Text> text;
  engine::Ref<engine::Text> shadow;

  /// Shows "+gained" over `world` (a tile's top), from the start of its life.
  void Show(glm::vec3 world, int gained);
  void LateUpdate() override;
  float age() const { return _age; }

 private:
  void Place();
  glm::vec3 _world{0.0f};
  float _age = 0.0f;
};

}  // namespace content
