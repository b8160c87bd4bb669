#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene() = default;
Scene::~Scene() = default;

GameObject* Scene::Find(std::string_view objectName) const {
  // Depth first through the roots in order, active objects only.
  std::vector<const Transform*> stack;
  const std::vector<GameObject*>& list = roots();
  for (auto it = list.rbegin(); it != list.rend(); ++it) stack.push_back((*it)->transform());
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) continue;
    if (go->name() == objectName) return go;
    const auto& c = t->children();
    for (auto it = c.rbegin(); it != c.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
  GameObject* raw = object.get();
  raw->_sceneSlot = _objects.size();
  _objects.push_back(std::move(object));
  return raw;
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
  const size_t slot = object->_sceneSlot;
  if (slot >= _objects.size() || _objects[slot].get() != object) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(_objects[slot]);
  // The last object takes the freed place.
  if (slot + 1 != _objects.size()) {
    _objects[slot] = std::move(_objects.back());
    _objects[slot]->_sceneSlot = slot;
  }
  _objects.pop_back();
  return owned;
}

void Scene::AddRoot(GameObject* object) {
  object->_rootStamp = _nextRootStamp++;
  _roots.push_back(object);
  _rootStamps.push_back(object->_rootStamp);
}

std::ptrdiff_t Scene::FindRoot(const GameObject* object) const {
  // The stamps grow along the list: found by halving, not by a walk over a level's
  // thousands of loose tiles.
  const auto at = std::lower_bound(_rootStamps.begin(), _rootStamps.end(), object->_rootStamp);
  const std::ptrdiff_t i = at - _rootStamps.begin();
  if (at != _rootStamps.end() && _roots[static_cast<size_t>(i)] == object) return i;
  const auto it = std::find(_roots.begin(), _roots.end(), object);
  return it == _roots.end() ? -1 : it - _roots.begin();
}

void Scene::RemoveRoot(GameObject* object) {
  const std::ptrdiff_t i = FindRoot(object);
  if (i < 0) return;
  _roots[static_cast<size_t>(i)] = nullptr;
  ++_rootHoles;
  // The newest roots go first (a child made under a parent, a teardown from the back):
  // trailing holes go at once.
  while (!_roots.empty() && !_roots.back()) {
    _roots.pop_back();
    _rootStamps.pop_back();
    --_rootHoles;
  }
  // Mostly holes: closed now, so that the list's size stays that of the roots.
  if (_rootHoles > 64 && _rootHoles * 2 > _roots.size()) CompactRoots();
}

void Scene::CompactRoots() const {
  size_t kept = 0;
  for (size_t i = 0; i < _roots.size(); ++i) {
    if (!_roots[i]) continue;
    _roots[kept] = _roots[i];
    _rootStamps[kept] = _rootStamps[i];
    ++kept;
  }
  _roots.resize(kept);
  _rootStamps.resize(kept);
  _rootHoles = 0;
}

Scene::HierarchyPlace Scene::PlaceOf(const Component& part) const {
  HierarchyPlace place;
  const GameObject* go = part.gameObject();
  const auto& parts = go->components();
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].get() == &part) place.second = static_cast<int>(i);
  }
  for (const Transform* t = go->transform(); t; t = t->parent()) place.first.push_back(t->GetSiblingIndex());
  std::reverse(place.first.begin(), place.first.end());
  return place;
}

int Scene::RootIndex(const GameObject* object) const {
  if (_rootHoles) CompactRoots();
  return static_cast<int>(FindRoot(object));
}

}  // namespace engine
