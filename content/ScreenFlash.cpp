/*
 * Tints the screen at once and fades the tint by age; Flash restarts the age, so a new flash
 * replaces one still fading, and Update applies alpha() until the time is up.
 */
#include "content/ScreenFlash.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace content {

void ScreenFlash::Flash(glm::vec4 color, float seconds) {
  _color = color;
  _seconds = std::max(seconds, 0.01f);
  _age = 0.0f;
  if (engine::Image* i = image.get()) {
    i->gameObject()->SetActive(true);
    i->SetColor(color);
  }
}

float ScreenFlash::alpha() const {
  if (_age >= _seconds) return 0.0f;
  const float t = _age / _seconds;
  // Halfway through, a flash of alpha 0.8 shows 0.8 * 0.5 * 0.5 = 0.2.
  return _color.a * (1.0f - t) * (1.0f - t);  // quick at first, then it lingers faintly
}

void ScreenFlash::Update() {
  engine::Image* i = image.get();
  if (!i || !i->gameObject()->activeSelf()) return;
  _age += engine::Time::deltaTime();
  if (_age >= _seconds) {
    i->gameObject()->SetActive(false);  // nothing drawn while idle
    return;
  }
  i->SetColor({glm::vec3(_color), alpha()});
}

}  // namespace content
