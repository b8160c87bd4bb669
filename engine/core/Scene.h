// The objects of the running game: ownership, root order and look-ups.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

/// Holds every GameObject (objects kept across loads included). Look-ups walk the roots
/// in order, each depth first, and take the first match.
class Scene {
 public:
  Scene();
  ~Scene();

  const std::vector<GameObject*>& roots() const {
    if (_rootHoles) CompactRoots();
    return _roots;
  }
  size_t objectCount() const { return _objects.size(); }
  int buildIndex() const { return _buildIndex; }
  const std::string& name() const { return _name; }

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* r : roots()) {
      if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* r : roots()) {
      auto part = r->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
  /// The first active object with this exact name, or null.
  GameObject* Find(std::string_view objectName) const;

  /// Puts parts of this scene in the order FindObjectsOfType meets them (roots in order,
  /// each depth first, an object's parts in order). For a few parts known elsewhere (a
  /// registry), this costs their depth in the tree, not a walk of the whole scene.
  template <class T>
  void SortInHierarchyOrder(std::vector<T*>& parts) const {
    std::vector<std::pair<HierarchyPlace, T*>> placed;
    placed.reserve(parts.size());
    for (T* p : parts) placed.emplace_back(PlaceOf(*p), p);
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < parts.size(); ++i) parts[i] = placed[i].second;
  }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* Adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Release(GameObject* object);
  void AddRoot(GameObject* object);
  void RemoveRoot(GameObject* object);
  int RootIndex(const GameObject* object) const;
  /// The root's place in `_roots` (holes counted), or -1.
  std::ptrdiff_t FindRoot(const GameObject* object) const;
  void CompactRoots() const;
  // A part's place in a walk of the scene: its object's place among its siblings at each
  // depth from the root down (an ancestor's shorter list comes first), then its own index.
  using HierarchyPlace = std::pair<std::vector<int>, int>;
  HierarchyPlace PlaceOf(const Component& part) const;

  std::vector<std::unique_ptr<GameObject>> _objects;
  // In the order they became roots (their root stamps). A root that leaves (each capture
  // takes a loose tile out of thousands) leaves a hole, closed when the list is next read:
  // no shift of the whole list each time. `_rootStamps` runs beside it, holes included, so
  // that a root is found by halving.
  mutable std::vector<GameObject*> _roots;
  mutable std::vector<uint64_t> _rootStamps;
  mutable size_t _rootHoles = 0;
  uint64_t _nextRootStamp = 1;
  int _buildIndex = -1;
  std::string _name;
};

}  // namespace engine
