/*
 * Shows a "+n" over a world point for a fixed time, then switches its own object off. Show resets
 * the age and places the text at once; LateUpdate adds the frame's time and places it again. Place
 * works everything out from the age and the camera, so nothing accumulates between frames.
 */
#include "content/LevelPopUp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace content {

void LevelPopUp::Show(glm::vec3 world, int gained) {
  _world = world;
  _age = 0.0f;
  const std::string s = "+" + std::to_string(gained);
  if (engine::Text* t = text.get()) t->SetText(s);
  if (engine::Text* t = shadow.get()) t->SetText(s);
  gameObject()->SetActive(true);
  Place();
}

void LevelPopUp::LateUpdate() {
  _age += engine::Time::deltaTime();
  if (_age >= kSeconds) {
    gameObject()->SetActive(false);
    return;
  }
  Place();
}

void LevelPopUp::Place() {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const glm::vec3 screen = camera->WorldToScreenPoint(_world);
  // On a screen 960 pixels high, one pixel is 1920 / 960 = 2 canvas units.
  const float unitsPerPixel = engine::Canvas::kReferenceHeight / static_cast<float>(std::max(engine::Screen::height(), 1));
  const float t = _age / kSeconds;
  // Pops past full size in the first tenth, settles, rises all along, fades in the last third.
  const float pop = t < 0.1f ? 0.4f + 9.0f * t : t < 0.2f ? 1.3f - 3.0f * (t - 0.1f) : 1.0f;
  const float fade = t < 0.66f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.66f) / 0.34f);
  auto* rect = static_cast<engine::RectTransform*>(transform());
  // The square root makes the rise fast at first: a quarter of the way through its life the text
  // is already 85 of its 170 units up.
  rect->SetAnchoredPosition(glm::vec2(screen) * unitsPerPixel + glm::vec2(0.0f, kRise * std::sqrt(t)));
  transform()->SetLocalScale({pop, pop, 1.0f});
  for (engine::Text* x : {text.get(), shadow.get()}) {
    if (!x) continue;
    glm::vec4 c = x->color();
    c.a = fade * (x == shadow.get() ? 0.5f : 1.0f);
    x->SetColor(c);
  }
}

}  // namespace content
