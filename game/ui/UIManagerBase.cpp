/*
 * Publishes the current manager and pops objects with a coroutine that sets one scale per frame.
 */
#include "game/ui/UIManagerBase.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace Tarnkit {

void UIManagerBase::Awake() { Instance = this; }

void UIManagerBase::OnDestroy() {
  // A later manager may already hold the slot, so only the current holder empties it.
  if (Instance == this) Instance = nullptr;
}

engine::Routine UIManagerBase::ObjectPop(float duration, engine::Transform* _t_Object) {
  if (!_t_Object) co_return;
  // The object can be destroyed between frames, so it is looked up again through the Ref after
  // each wait.
  const engine::Ref<engine::Transform> target(_t_Object);
  const engine::AnimationCurve curve = animationPop;
  _t_Object->gameObject()->SetActive(true);
  const double start = engine::Time::realtimeSinceStartup();
  if (duration > 0.0f) {
    while (true) {
      engine::Transform* t = target.get();
      if (!t) co_return;
      const double now = engine::Time::realtimeSinceStartup();
      if (now > start + duration) break;
      const float v = curve.Evaluate(static_cast<float>((now - start) / duration));
      t->SetLocalScale(glm::vec3(v));
      co_await engine::NextFrame{};
    }
  }
  // The loop leaves without sampling the curve's end, so the final scale is written here.
  if (engine::Transform* t = target.get()) t->SetLocalScale(glm::vec3(1.0f));
}

}  // namespace Tarnkit
