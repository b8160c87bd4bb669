/*
 * Turns a template into a live object tree: both Instantiate forms go through Build, which makes
 * the root, places it, then lets the template fill it.
 */
#include "engine/core/ObjectTemplate.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
GameObject* Build(const ObjectTemplate& t, Transform* parent, const glm::vec3* position,
                  const glm::quat* rotation) {
  Engine& engine = *Engine::Current();
  // Opened before the root exists and held until the return, so the whole tree is built inside it.
  BuildScope scope(engine);
  GameObject* root = t.makeRoot ? t.makeRoot(t.name, parent) : GameObject::Create(t.name, parent);
  Transform* tr = root->transform();
  tr->SetLocalScale(t.localScale);
  // `rotation` is read only when `position` is set, so callers pass both or neither.
  if (position) {
    tr->SetPositionAndRotation(*position, *rotation);
  } else {
    tr->SetLocalPositionAndRotation(t.localPosition, t.localRotation);
  }
  if (t.build) t.build(*root);
  return root;
}
}  // namespace

GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
  return Build(objectTemplate, parent, nullptr, nullptr);
}

GameObject* Instantiate(const ObjectTemplate& objectTemplate, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
  return Build(objectTemplate, parent, &position, &rotation);
}

}  // namespace engine
