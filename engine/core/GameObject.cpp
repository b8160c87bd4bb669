/*
 * Builds scene objects and keeps their layer, active state and place among the scene's roots
 * current. The scene owns the objects, and an object owns its components, transform first. Changes
 * to the active switch and to the parent meet in RefreshActiveInHierarchy, which hands a real
 * change to the engine.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : _name(std::move(name)), _scene(scene) {}

GameObject::~GameObject() {
  // Components go in reverse order; the transform (first) goes last.
  while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return CreateWithTransform(std::move(name), parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateWithTransform(std::string name, Transform* parent,
                                            std::unique_ptr<Transform> transform) {
  Engine* engine = Engine::Current();
  Scene& scene = engine->scene();
  GameObject* go = scene.Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), &scene)));
  // The transform is wired by hand instead of through Attach, so OnComponentAttached is not called
  // for it. The raw pointers are taken before the move below empties `transform`.
  go->_transform = transform.get();
  transform->_gameObject = go;
  transform->_transform = transform.get();
  transform->_awoken = true;
  go->_components.push_back(std::move(transform));
  // A root first, even with a parent: SetParent then reports no old parent, and
  // HandleParentChanged takes the object off the root list.
  scene.AddRoot(go);
  if (parent) {
    // A new object starts at its parent's origin: keep the identity local pose.
    go->_transform->SetParent(parent, false);
  }
  return go;
}

void GameObject::SetLayer(int layer) {
  const int clamped = std::clamp(layer, 0, 31);
  if (clamped == _layer) return;
  _layer = clamped;
  for (size_t i = 0; i < _components.size(); ++i) _components[i]->OnLayerChanged();
}

void GameObject::SetActive(bool value) {
  if (_activeSelf == value) return;
  _activeSelf = value;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* p = _transform->parent();
  // Reads the parent's stored flag, not the whole chain, so a parent's flag must be updated before
  // its children refresh.
  const bool now = _activeSelf && (!p || p->gameObject()->_activeInHierarchy);
  if (now == _activeInHierarchy) return;
  Engine::Current()->ApplyActiveChange(this, now);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->_gameObject = this;
  raw->_transform = _transform;
  _components.push_back(std::move(component));
  Engine::Current()->OnComponentAttached(raw);
}

void GameObject::HandleParentChanged(Transform* oldParent) {
  const bool isRoot = _transform->parent() == nullptr;
  if (isRoot && oldParent) _scene->AddRoot(this);
  if (!isRoot && !oldParent) _scene->RemoveRoot(this);
  RefreshActiveInHierarchy();
}

int GameObject::RootIndex() const { return _scene->RootIndex(this); }

}  // namespace engine
