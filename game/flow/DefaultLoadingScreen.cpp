/*
 * Both fades run Animate with the two end scales swapped and finish when its interpolation does.
 */
#include "game/flow/DefaultLoadingScreen.h"

#include "framework/values/ValueInterpolation.h"

engine::Routine DefaultLoadingScreen::FadeIn() { return Animate(maxScale, 0.0f); }
engine::Routine DefaultLoadingScreen::FadeOut() { return Animate(0.0f, maxScale); }

engine::Routine DefaultLoadingScreen::Animate(float from, float to) {
  // Captured as a Ref, not a raw pointer, so a mask destroyed during the animation is skipped.
  engine::Ref<engine::Transform> target = mask;
  engine::RoutineHandle h = StartCoroutine(Framework::InterpolateValue(
      from, to, animationTime,
      [target](float v) {
        if (engine::Transform* t = target.get()) t->SetLocalScale(glm::vec3(v));
      },
      Framework::LinearEasing, Framework::InterpolationClock::Unscaled));
  co_await h;
}
