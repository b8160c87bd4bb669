/*
 * Ramps an image's alpha over time as a coroutine. Both public entry points feed one routine,
 * whose flag picks the direction. It turns the content on, repaints once a frame from the curve,
 * then paints the exact end value.
 */
#include "game/screens/ScreenFade.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RawImage.h"

namespace Tarnkit {

void ScreenFade::Awake() {
  ScreenUI::Awake();
  if (engine::GameObject* content = parentGO.get()) fadeImage = content->GetComponent<engine::RawImage>();
}

engine::Routine ScreenFade::FadeOut(float _f_duration, glm::vec4 _color) { return Fade(_f_duration, _color, true); }

engine::Routine ScreenFade::FadeIn(float _f_duration, glm::vec4 _color) { return Fade(_f_duration, _color, false); }

engine::Routine ScreenFade::Fade(float duration, glm::vec4 color, bool cover) {
  const double start = engine::Time::unscaledTime();
  if (engine::GameObject* content = parentGO.get()) content->SetActive(true);
  const engine::AnimationCurve curve = fadeCurve;  // the routine may outlive an edit
  auto paint = [this, color](float alpha) {
    if (engine::RawImage* image = fadeImage.get()) image->SetColor({color.r, color.g, color.b, alpha});
  };
  // With a duration of 0 the condition fails at once, so the division below is not reached.
  while (engine::Time::unscaledTime() < start + duration) {
    const float t = static_cast<float>((engine::Time::unscaledTime() - start) / duration);
    const float v = std::clamp(curve.Evaluate(t), 0.0f, 1.0f);
    paint(cover ? v : 1.0f - v);
    co_await engine::NextFrame{};
  }
  // The loop ends without sampling t = 1, so the final opacity is set here whatever the curve's
  // last value is.
  paint(cover ? 1.0f : 0.0f);
  if (!cover) {
    if (engine::GameObject* content = parentGO.get()) content->SetActive(false);
  }
}

}  // namespace Tarnkit
