/*
 * Turns the layout constants into the camera's viewport and a canvas node that fills the safe
 * area.
 */
#include "content/ScreenLayout.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace content {

glm::vec4 ScreenLayout::ArenaViewport(int width, int height) {
  const float h = engine::Canvas::kReferenceHeight;
  const float w = h * static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
  // Only the aspect matters, not the pixel count. At 1080 x 1920 the side is 40 / 1080, about
  // 0.037, and the top takes 380 / 1920, about 0.198.
  const float side = (kSafeMargin + kArenaGap) / w;
  const float bottom = (kBottomInset + kBottomBand + kArenaGap) / h;
  const float top = (kSafeMargin + kTopBand + kArenaGap) / h;
  return {side, bottom, 1.0f - side, 1.0f - top};
}

engine::GameObject* ScreenLayout::MakeSafeArea(engine::Transform* canvas) {
  engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("SafeArea", canvas);
  auto* r = static_cast<engine::RectTransform*>(go->transform());
  r->SetStretch();
  r->SetOffsetMin({kSafeMargin, kBottomInset});
  // Negative, since the upper-right corner moves inwards by going left and down.
  r->SetOffsetMax(glm::vec2(-kSafeMargin));
  return go;
}

}  // namespace content
