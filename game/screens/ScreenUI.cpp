/*
 * Switches a screen's content object and replays its button pop. ShowScreen starts the routine by
 * name, which relies on the registration made in Awake.
 */
#include "game/screens/ScreenUI.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineRegistry.h"
#include "engine/core/Transform.h"
#include "game/ui/UIManagerBase.h"

namespace Tarnkit {

void ScreenUI::Awake() {
  // A local static is initialised once, so further screens do not register the name again.
  static const bool registered = [] {
    engine::RoutineRegistry::Register("BouncyButtons", &ScreenUI::BouncyButtons);
    return true;
  }();
  (void)registered;
  if (engine::Transform* child = transform()->Find("Parent")) parentGO = child->gameObject();
}

void ScreenUI::ShowScreen(bool _b) {
  if (engine::GameObject* content = parentGO.get()) content->SetActive(_b);
  if (!bouncyButtons.empty()) StartCoroutine("BouncyButtons");
}

engine::Routine ScreenUI::BouncyButtons() {
  const std::vector<engine::Ref<engine::Transform>> buttons = bouncyButtons;  // may change meanwhile
  // Shrinking the whole list first keeps the later buttons invisible while the earlier ones pop.
  for (const auto& b : buttons) {
    if (engine::Transform* t = b.get()) t->SetLocalScale(glm::vec3(0.0f));
  }
  for (const auto& b : buttons) {
    engine::Transform* t = b.get();
    if (!t) continue;
    UIManagerBase* manager = UIManagerBase::Instance;
    if (!manager) {  // nothing would grow it back
      t->SetLocalScale(glm::vec3(1.0f));
      continue;
    }
    // Waiting here makes the buttons pop one after another.
    co_await StartCoroutine(manager->ObjectPop(0.3f, t));
  }
}

}  // namespace Tarnkit
