// A blinking text: its alpha ping-pongs along a curve of the game time.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class Text;
class TextComponent;
class TextGraphic;
}  // namespace engine

namespace Tarnkit {

class UIIdleAnimation : public engine::Behaviour {
 public:
  /// Evaluated at the scaled game time; empty (0 everywhere) leaves the text invisible.
  engine::AnimationCurve curve;
  engine::Ref<engine::Text> textToBlink;                 ///< used when set
  engine::Ref<engine::TextComponent> TMProTextToBlink;   ///< otherwise this one
  glm::vec4 textColor{1.0f};                             ///< the target's colour on creation

  void Awake() override;
  /// alpha = the ping-pong of curve(time) between 0 and 1 with period 2.
  void Update() override;

  /// The alpha shown for a curve value `v` (0 for a value that is not a number).
  static float PingPongAlpha(float v);

 private:
  engine::TextGraphic* Target() const;
};

}  // namespace Tarnkit
