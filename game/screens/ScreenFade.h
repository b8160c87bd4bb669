// The full-screen colour fade: covers the screen with a colour and uncovers it again, on
// the unscaled clock so it plays during a pause.
#pragma once

#include <glm/glm.hpp>

#include "engine/math/AnimationCurve.h"
#include "game/screens/ScreenUI.h"

namespace engine {
class RawImage;
}

namespace Tarnkit {

class ScreenFade : public ScreenUI {
 public:
  /// Opacity over normalised time 0..1, clamped to [0, 1] when read. Drives both directions.
  engine::AnimationCurve fadeCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  engine::Ref<engine::RawImage> fadeImage;  ///< found on the content on creation

  void Awake() override;
  /// Content on; alpha along the curve for `_f_duration` unscaled seconds, then opaque
  /// (the colour's own alpha is not used). The content stays on.
  engine::Routine FadeOut(float _f_duration, glm::vec4 _color);
  /// As FadeOut with 1 - curve; ends transparent with the content off.
  engine::Routine FadeIn(float _f_duration, glm::vec4 _color);

 private:
  engine::Routine Fade(float duration, glm::vec4 color, bool cover);
};

}  // namespace Tarnkit
