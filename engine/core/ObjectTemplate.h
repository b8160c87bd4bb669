// Object templates (what an editor calls prefabs) and Instantiate.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {

/// A named builder of an object tree. `build` fills the root that Instantiate makes (adds
/// components and children); the root is placed by the local pose below.
struct ObjectTemplate {
  std::string name;
  std::function<void(GameObject& root)> build;
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};
  /// Makes the root; empty means a plain object (UI templates make a RectTransform root).
  std::function<GameObject*(const std::string& name, Transform* parent)> makeRoot;
};

/// Builds the template under `parent`, placed by the template's local pose; the tree's
/// Awake and OnEnable run before this returns.
GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);
/// Builds the template at a world position and rotation (under `parent` if given).
GameObject* Instantiate(const ObjectTemplate& objectTemplate, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);

/// The root's component T of a new instance, or null when the template has none.
template <class T, class... Args>
T* InstantiateAs(const ObjectTemplate& objectTemplate, Args&&... args) {
  GameObject* go = Instantiate(objectTemplate, std::forward<Args>(args)...);
  return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace engine
