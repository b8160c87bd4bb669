// The engine's destruction: deferred (end of frame, or after a delay) and immediate, from
// inside callbacks too. Split from Engine.cpp, which runs the frame and the life cycle.
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GuardedStep.h"
#include "engine/core/HierarchyStamp.h"

namespace engine {

using detail::Guarded;

namespace {
// The subtree of `root` in hierarchy order (root first, then children depth first).
void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
  out.push_back(root);
  for (Transform* c : root->transform()->children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace


void Engine::Destroy(GameObject* object, float delaySeconds) {
  if (!object || !object->alive()) return;
  if (delaySeconds <= 0.0f) object->_destroyPending = true;
  HierarchyStamp::Touch();
  _pendingDestroy.push_back({Ref<Object>(object), _clock.time() + std::max(0.0f, delaySeconds)});
}

void Engine::Destroy(Component* component) {
  if (!component || !component->alive()) return;
  if (dynamic_cast<Transform*>(component)) {
    std::fprintf(stderr, "a Transform goes only with its object ('%s')\n", component->name().c_str());
    return;
  }
  component->_destroyPending = true;
  HierarchyStamp::Touch();
  _pendingDestroy.push_back({Ref<Object>(component), _clock.time()});
}

void Engine::ProcessDeferredDestruction() {
  if (_pendingDestroy.empty()) return;
  std::vector<PendingDestroy> due;
  std::vector<PendingDestroy> later;
  for (PendingDestroy& p : _pendingDestroy) {
    (p.dueTime <= _clock.time() + 1e-9 ? due : later).push_back(std::move(p));
  }
  _pendingDestroy = std::move(later);
  for (PendingDestroy& p : due) {
    Object* o = p.target.get();
    if (!o) continue;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
      DestroyImmediate(go);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
      DestroyImmediate(c);
    }
  }
}

void Engine::DestroyComponentNow(Component* c, bool objectGoing) {
  if (auto* b = c->asBehaviour()) {
    _routines.StopAllOwnedBy(b);
    if (!objectGoing) DisableBehaviour(b);
    Unregister(b);
  }
  if (c->_awoken && !objectGoing) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
}

bool Engine::InTreeBeingDestroyed(const GameObject* go) const {
  if (_destroying.empty()) return false;
  for (const Transform* t = go->transform(); t; t = t->parent()) {
    if (std::find(_destroying.begin(), _destroying.end(), t->gameObject()) != _destroying.end()) return true;
  }
  return false;
}

void Engine::DestroyImmediate(Component* component) {
  if (!component || !component->alive() || dynamic_cast<Transform*>(component)) return;
  // Its object is already on the way out: that call takes care of it, once.
  if (InTreeBeingDestroyed(component->gameObject())) return;
  component->_destroyPending = true;
  HierarchyStamp::Touch();
  DestroyComponentNow(component, false);
  GameObject* go = component->gameObject();
  auto it = std::find_if(go->_components.begin(), go->_components.end(),
                         [component](const std::unique_ptr<Component>& p) { return p.get() == component; });
  if (it != go->_components.end()) go->_components.erase(it);
}

void Engine::DestroyImmediate(GameObject* object) {
  if (!object || !object->alive()) return;
  // A callback below destroying part of this tree (or all of it) leaves it to this call.
  if (InTreeBeingDestroyed(object)) return;
  _destroying.push_back(object);
  // A level's teardown comes here once per root (thousands of loose tiles): the lists are
  // kept from call to call, one set per call under way, since a callback may destroy more.
  std::unique_ptr<DestroyLists> lists;
  if (_spareDestroyLists.empty()) {
    lists = std::make_unique<DestroyLists>();
  } else {
    lists = std::move(_spareDestroyLists.back());
    _spareDestroyLists.pop_back();
  }
  std::vector<GameObject*>& tree = lists->tree;
  std::vector<Ref<Component>>& comps = lists->comps;
  CollectSubtree(object, tree);
  const uint64_t treeVersion = Transform::hierarchyVersion();
  for (GameObject* go : tree) go->_destroyPending = true;
  HierarchyStamp::Touch();

  // OnDisable for everything still enabled, routines ended, then OnDestroy, all in
  // hierarchy order; by handle, since a callback may destroy other parts of the tree.
  for (GameObject* go : tree) {
    for (auto& c : go->_components) comps.emplace_back(c.get());
  }
  for (Ref<Component>& r : comps) {
    Component* c = r.get();
    if (Behaviour* b = c ? c->asBehaviour() : nullptr) {
      _routines.StopAllOwnedBy(b);
      DisableBehaviour(b);
    }
  }
  for (Ref<Component>& r : comps) {
    Component* c = r.get();
    if (!c) continue;
    c->_destroyPending = true;
    if (auto* b = c->asBehaviour()) {
      _routines.StopAllOwnedBy(b);
      Unregister(b);
    }
    if (c->_awoken) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
  }
  comps.clear();

  std::erase(_destroying, object);
  std::unique_ptr<GameObject> self = _scene.Release(object);
  if (!self) {
    tree.clear();
    _spareDestroyLists.push_back(std::move(lists));
    return;
  }
  // The callbacks may have added to the tree or moved parts out of it: walked again then.
  if (Transform::hierarchyVersion() != treeVersion) {
    tree.clear();
    CollectSubtree(object, tree);
  }
  // Unhook the tree from the hierarchy, then free it children first.
  Transform* t = object->transform();
  if (t->parent()) {
    t->DetachFromParent();
    ++Transform::_hierarchyVersion;
    HierarchyStamp::Touch();
  } else {
    _scene.RemoveRoot(object);
  }
  std::vector<std::unique_ptr<GameObject>>& owned = lists->owned;
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* go = *it;
    for (auto& c : go->_components) {
      // Parts added to the tree by the callbacks above never got theirs; unhook them too.
      if (auto* b = c->asBehaviour()) {
        _routines.StopAllOwnedBy(b);
        Unregister(b);
      }
      c->MarkDead();
    }
    go->MarkDead();
    go->transform()->ForgetChildren();
    go->transform()->_parent = nullptr;
    if (go == object) {
      continue;
    }
    if (auto p = _scene.Release(go)) owned.push_back(std::move(p));
  }
  tree.clear();
  // Children first, then the object itself (their destructors may destroy more: a call
  // then takes another set of lists).
  owned.clear();
  self.reset();
  _spareDestroyLists.push_back(std::move(lists));
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  object->transform()->root()->gameObject()->_dontDestroyOnLoad = true;
}

}  // namespace engine
