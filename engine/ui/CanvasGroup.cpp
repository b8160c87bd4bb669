/*
 * Clamps a group's alpha and decides, by walking up the parents, whether an object may be used.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
  const float clamped = std::clamp(a, 0.0f, 1.0f);
  if (clamped == _alpha) return;
  _alpha = clamped;
  HierarchyStamp::Touch();  // the UI walk keeps each graphic's alpha
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      // A disabled group neither blocks nor ends the walk.
      if (!g->isActiveAndEnabled()) continue;
      if (!g->_interactable) return false;
      // Tested after interactable, so such a group can still block its own subtree.
      if (g->_ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace engine
