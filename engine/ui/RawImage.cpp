/*
 * Emits one tinted quad over the rectangle, turning the uv rectangle's corner and size into two uv
 * corners.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::Populate(QuadSink& sink) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  const glm::vec2 uvMin(_uvRect.x, _uvRect.y);
  sink.AddRect(r.min(), r.max(), uvMin, uvMin + glm::vec2(_uvRect.z, _uvRect.w), color(), _texture);
}

}  // namespace engine
