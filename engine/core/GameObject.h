// A scene object: name, tag, layer, active switch and its ordered components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  /// Makes an object in the current engine's scene, under `parent` (local pose identity).
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  /// Makes an object whose transform is of type T (the UI makes RectTransforms this way).
  template <class T>
  static GameObject* CreateWith(std::string name, Transform* parent = nullptr) {
    return CreateWithTransform(std::move(name), parent, std::make_unique<T>());
  }
  static GameObject* CreateWithTransform(std::string name, Transform* parent,
                                         std::unique_ptr<Transform> transform);
  ~GameObject() override;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return _tag == tag; }
  int layer() const { return _layer; }
  void SetLayer(int layer);  ///< 0..31; values outside are clamped

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  /// Activating runs Awake (first time) and OnEnable; deactivating runs OnDisable and ends
  /// the routines of every behaviour below.
  void SetActive(bool value);

  Transform* transform() const { return _transform; }
  Scene* scene() const { return _scene; }
  bool destroyPending() const { return _destroyPending; }

  /// Adds a component; outside an Instantiate or scene build its Awake and OnEnable run at
  /// once (when the object is active).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }

  /// The first component of type T on this object, or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components) {
      if (c->_destroyPending) continue;
      if (T* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
      if (T* t = ComponentCast<T>(c.get()); t && !c->_destroyPending) out.push_back(t);
    }
    return out;
  }
  /// Own object first, then children depth first; inactive objects are skipped unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : _transform->children()) {
      if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// Own object first, then each ancestor.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (Transform* t = _transform; t; t = t->parent()) {
      GameObject* go = t->gameObject();
      if (!includeInactive && !go->_activeInHierarchy) continue;
      if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Engine;
  friend class Behaviour;
  GameObject(std::string name, Scene* scene);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& c : _components) {
      if (T* t = ComponentCast<T>(c.get()); t && !c->_destroyPending) out.push_back(t);
    }
    for (Transform* c : _transform->children()) c->gameObject()->CollectInChildren<T>(out, includeInactive);
  }

  void Attach(std::unique_ptr<Component> component);
  void HandleParentChanged(Transform* oldParent);
  void RefreshActiveInHierarchy();
  int RootIndex() const;

  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyPending = false;
  bool _dontDestroyOnLoad = false;
  Scene* _scene = nullptr;
  size_t _sceneSlot = 0;  // place in the scene's list of objects, for O(1) removal
  uint64_t _rootStamp = 0;  // when it last became a root: the scene's roots are in this order
  Transform* _transform = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace engine
