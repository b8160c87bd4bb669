/*
 * Shows and hides a panel through its canvas, with an optional fade of its canvas group and an
 * optional pop of its buttons one after another. Awake finds both components and sets the starting
 * state, so it must run before Open or Close. A missing canvas or group just skips its step.
 */
#include "game/ui/UIBehaviourBase.h"

#include <algorithm>
#include <cstdio>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineRegistry.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/UIManagerBase.h"

void UIBehaviourBase::Awake() {
  // The static runs its initialiser once, however many panels wake. Open starts the routine by
  // this same name, so the two strings must match.
  static const bool registered = [] {
    engine::RoutineRegistry::Register("BouncyButtons", &UIBehaviourBase::BouncyButtons);
    return true;
  }();
  (void)registered;
  canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
  canvas = gameObject()->GetComponent<engine::Canvas>();
  if (engine::Canvas* c = canvas.get()) c->SetEnabled(enabledOnAwake);
  if (useFade) {
    if (engine::CanvasGroup* g = canvasGroup.get()) g->SetAlpha(enabledOnAwake ? 1.0f : 0.0f);
  }
}

void UIBehaviourBase::Open() {
  if (engine::Canvas* c = canvas.get()) c->SetEnabled(true);
  if (useFade) Fade(1.0f, false);
  if (!bouncyButtons.empty()) StartCoroutine("BouncyButtons");
}

void UIBehaviourBase::Close() {
  if (useFade) Fade(0.0f, true);
  if (engine::Canvas* c = canvas.get()) c->SetEnabled(false);
}

// Starts from the current alpha, so a panel reopened halfway through a fade does not jump.
// fadeSpeed is passed as the tween's duration, with negative values raised to 0.
void UIBehaviourBase::Fade(float to, bool disableAtEnd) {
  engine::CanvasGroup* g = canvasGroup.get();
  if (!g) return;
  _fade.Kill();
  _fade = engine::Tweens::To(
      g, [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, to, std::max(fadeSpeed, 0.0f));
  if (disableAtEnd) {
    // Captures the reference rather than a raw pointer, so a canvas destroyed meanwhile is
    // skipped.
    _fade.OnComplete([c = canvas] {
      if (engine::Canvas* on = c.get()) on->SetEnabled(false);
    });
  }
}

engine::Routine UIBehaviourBase::BouncyButtons() {
  // A copy: the list may be edited while the sequence runs.
  const std::vector<engine::Ref<engine::Transform>> buttons = bouncyButtons;
  // All buttons shrink first, so the later ones stay hidden while they wait their turn.
  for (const auto& b : buttons) {
    if (engine::Transform* t = b.get()) t->SetLocalScale(glm::vec3(0.0f));
  }
  for (const auto& b : buttons) {
    // Looked up again on each turn, since a button may be destroyed during the waits.
    engine::Transform* t = b.get();
    if (!t) continue;
    Tarnkit::UIManagerBase* manager = Tarnkit::UIManagerBase::Instance;
    if (!manager) {
      // Without a manager nothing would ever grow the button back: show it as it is.
      std::fprintf(stderr, "%s: no UI manager in the scene, buttons shown without their pop\n",
                   gameObject()->name().c_str());
      t->gameObject()->SetActive(true);
      t->SetLocalScale(glm::vec3(1.0f));
      continue;
    }
    co_await StartCoroutine(manager->ObjectPop(0.3f, t));
  }
}
