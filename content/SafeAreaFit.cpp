/*
 * Scales a box to its parent's safe area, working from the box's unscaled size so that repeated
 * fits do not compound.
 */
#include "content/SafeAreaFit.h"

#include <algorithm>

#include "content/ScreenLayout.h"
#include "engine/ui/RectTransform.h"

namespace content {

float SafeAreaFit::FitScale(glm::vec2 size, glm::vec2 screen) {
  // Written as a negation so that NaN is caught along with zero and negative sizes.
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return 1.0f;
  // Centred, so the larger inset counts on both sides of the axis.
  const float width = screen.x - 2.0f * ScreenLayout::kSafeMargin;
  const float height = screen.y - 2.0f * std::max(ScreenLayout::kSafeMargin, ScreenLayout::kBottomInset);
  // A box 1000 wide on a parent 848 wide has 800 left between the margins and gets 0.8, if its
  // height allows.
  return std::clamp(std::min(width / size.x, height / size.y), 0.05f, 1.0f);
}

void SafeAreaFit::Fit() {
  auto* rect = static_cast<engine::RectTransform*>(transform());
  const std::optional<engine::Rect> parent = rect->parentRect();
  if (!parent) return;
  const float k = FitScale(rect->sizeDelta(), parent->size);
  if (transform()->localScale() != glm::vec3(k, k, 1.0f)) transform()->SetLocalScale({k, k, 1.0f});
}

}  // namespace content
