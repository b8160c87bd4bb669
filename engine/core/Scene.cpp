#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene() = default;
Scene::~Scene() = default;

GameObject* Scene::Find(std::string_view objectName) const {
  // Depth first through the roots in order, active objects only.
  std::vector<const Transform*> stack;
  for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) stack.push_back((*it)->transform());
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
}

std::vector<GameObject*>::const_iterator Scene::FindRoot(const GameObject* object) const {
  // The stamps grow along the list: found by halving, not by a walk over a level's
  // thousands of loose tiles (each capture takes one of them out of the roots).
  auto it = std::lower_bound(_roots.begin(), _roots.end(), object->_rootStamp,
                             [](const GameObject* r, uint64_t stamp) { return r->_rootStamp < stamp; });
  if (it != _roots.end() && *it == object) return it;
  return std::find(_roots.begin(), _roots.end(), object);
}

void Scene::RemoveRoot(GameObject* object) {
  auto it = FindRoot(object);
  if (it != _roots.end()) _roots.erase(it);
}

int Scene::RootIndex(const GameObject* object) const {
  auto it = FindRoot(object);
  return it == _roots.end() ? -1 : static_cast<int>(it - _roots.begin());
}

}  // namespace engine
