/*
 * Fades one text in and out: each frame the curve's value becomes an alpha, written over the
 * colour that Awake captured, so a colour set elsewhere later is lost.
 */
#include "game/ui/UIIdleAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextComponent.h"

namespace Tarnkit {

engine::TextGraphic* UIIdleAnimation::Target() const {
  if (engine::Text* t = textToBlink.get()) return t;
  return TMProTextToBlink.get();
}

void UIIdleAnimation::Awake() {
  if (const engine::TextGraphic* t = Target()) textColor = t->color();
}

float UIIdleAnimation::PingPongAlpha(float v) {
  if (std::isnan(v)) return 0.0f;
  // Wraps v into 0..2, negatives too: 2.5 gives 0.5 and alpha 0.5, -0.25 gives 1.75 and alpha
  // 0.25.
  const float w = std::clamp(v - 2.0f * std::floor(v / 2.0f), 0.0f, 2.0f);
  return 1.0f - std::abs(w - 1.0f);
}

void UIIdleAnimation::Update() {
  engine::TextGraphic* t = Target();
  if (!t) return;
  const float v = curve.Evaluate(static_cast<float>(engine::Time::time()));
  t->SetColor({textColor.r, textColor.g, textColor.b, PingPongAlpha(v)});
}

}  // namespace Tarnkit
