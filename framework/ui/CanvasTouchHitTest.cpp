#include "framework/ui/CanvasTouchHitTest.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "framework/ui/TouchArea.h"

namespace Framework {

void CanvasTouchHitTest::Install() { TouchArea::SetHitTest(&CanvasTouchHitTest::Hit); }

bool CanvasTouchHitTest::Hit(const TouchArea& area, glm::vec2 pixel) {
  engine::UISystem* ui = engine::EventSystem::current();
  if (!ui) return !area.screenRect() || area.screenRect()->Contains(pixel);
  // A press belongs to what the UI saw under it: a button's click may have closed its
  // window since, within this very frame, and what lay below never had the press.
  engine::GameObject* hit = engine::Input::GetPointerDown() && pixel == engine::Input::pointerPosition()
                                ? ui->pressTarget()
                                : ui->Raycast(pixel);
  // Walk up from the hit: the area owns its own subtree only.
  for (const engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
    if (t == area.transform()) return true;
  }
  return false;
}

}  // namespace Framework
