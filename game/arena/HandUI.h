// A tutorial hand picture that follows the pointer and closes while it is pressed.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
}

/// On an image in a screen-space canvas, where world positions are screen pixels.
class HandUI : public engine::Behaviour {
 public:
  engine::Sprite openedHand;
  engine::Sprite closedHand;
  glm::vec3 offSet{0.0f};  ///< from the pointer, screen pixels

  /// Finds the image on this object and shows the open hand.
  void Awake() override;
  /// Follows the pointer; closes on press, opens on release.
  void Update() override;

 private:
  engine::Image* _image = nullptr;
};
