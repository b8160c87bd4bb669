/*
 * Forwards each static call to the tween system of whichever engine is current, and keeps no state
 * of its own. A starting call looks the system up, passes its arguments on with the property or id
 * that fits, and hands back the system's handle. Without a system it prints one line to stderr and
 * returns an empty handle, so callers need no check of their own. The kill calls do nothing in
 * that case, and print nothing.
 */
#include "engine/tween/Tweens.h"

#include <cstdio>

#include "engine/core/Transform.h"

namespace engine {

namespace {
// Looked up afresh on every call rather than cached, because the current engine can change or end
// between calls. `what` only labels the message.
TweenSystem* System(const char* what) {
  TweenSystem* s = TweenSystem::Current();
  if (!s) std::fprintf(stderr, "%s: no engine is running, so no tween starts\n", what);
  return s;
}
}  // namespace

// The header's material templates return through this before building their lambdas, which would
// otherwise capture a null material and dereference it later.
Tween Tweens::Refuse(const char* what, const char* why) {
  std::fprintf(stderr, "%s: %s\n", what, why);
  return {};
}

Tween Tweens::Move(Transform* target, glm::vec3 end, float duration) {
  TweenSystem* s = System("Move");
  return s ? s->CreateTransformTween(TweenProperty::Position, target, end, duration) : Tween{};
}

Tween Tweens::LocalMove(Transform* target, glm::vec3 end, float duration) {
  TweenSystem* s = System("LocalMove");
  return s ? s->CreateTransformTween(TweenProperty::LocalPosition, target, end, duration) : Tween{};
}

Tween Tweens::Scale(Transform* target, glm::vec3 end, float duration) {
  TweenSystem* s = System("Scale");
  return s ? s->CreateTransformTween(TweenProperty::LocalScale, target, end, duration) : Tween{};
}

// The property picks the axis, while the system reads the end from x for all three axes. Filling
// the whole vector satisfies that: 2 becomes (2, 2, 2), and x gives 2.
Tween Tweens::ScaleX(Transform* target, float end, float duration) {
  TweenSystem* s = System("ScaleX");
  return s ? s->CreateTransformTween(TweenProperty::ScaleX, target, glm::vec3(end), duration) : Tween{};
}

Tween Tweens::ScaleY(Transform* target, float end, float duration) {
  TweenSystem* s = System("ScaleY");
  return s ? s->CreateTransformTween(TweenProperty::ScaleY, target, glm::vec3(end), duration) : Tween{};
}

Tween Tweens::ScaleZ(Transform* target, float end, float duration) {
  TweenSystem* s = System("ScaleZ");
  return s ? s->CreateTransformTween(TweenProperty::ScaleZ, target, glm::vec3(end), duration) : Tween{};
}

Tween Tweens::PunchScale(Transform* target, glm::vec3 punch, float duration, int vibrato, float elasticity) {
  TweenSystem* s = System("PunchScale");
  return s ? s->CreatePunchScale(target, punch, duration, vibrato, elasticity) : Tween{};
}

// `target` goes in twice, as the life that bounds the tween and as the id that KillTweensOf
// matches.
Tween Tweens::To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
  return MakeFloat(target, target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::ToVector3(Object* target, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                        glm::vec3 end, float duration) {
  TweenSystem* s = System("ToVector3");
  return s ? s->CreateVector3(target, target, std::move(getter), std::move(setter), end, duration) : Tween{};
}

Tween Tweens::ToColor(Object* target, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                      glm::vec4 end, float duration) {
  return MakeColor(target, target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(Object* target, float* value, float end, float duration) {
  TweenSystem* s = System("To");
  return s ? s->CreateFloat(target, value, end, duration) : Tween{};
}

Tween Tweens::ToVector3(Object* target, glm::vec3* value, glm::vec3 end, float duration) {
  TweenSystem* s = System("ToVector3");
  return s ? s->CreateVector3(target, value, end, duration) : Tween{};
}

// Life and id are separate for materials: a renderer can bound the tween's life while
// KillTweensOf(material) still finds it.
Tween Tweens::MakeFloat(Object* life, const void* id, std::function<float()> getter,
                        std::function<void(float)> setter, float end, float duration) {
  TweenSystem* s = System("tween");
  return s ? s->CreateFloat(life, id, std::move(getter), std::move(setter), end, duration) : Tween{};
}

Tween Tweens::MakeColor(Object* life, const void* id, std::function<glm::vec4()> getter,
                        std::function<void(glm::vec4)> setter, glm::vec4 end, float duration) {
  TweenSystem* s = System("tween");
  return s ? s->CreateColor(life, id, std::move(getter), std::move(setter), end, duration) : Tween{};
}

int Tweens::KillTweensOf(const void* target, bool complete) {
  TweenSystem* s = TweenSystem::Current();
  return s ? s->KillTweensOf(target, complete) : 0;
}

// Completion callbacks don't run here, and handles go stale at once.
void Tweens::KillAll() {
  if (TweenSystem* s = TweenSystem::Current()) s->KillAll();
}

}  // namespace engine
