#include "framework/ui/UINode.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Framework {

namespace {

// Every node alive in the process, by id, in the order made. Nodes of other engines (tests
// run several one after another) share a list only while both live; Find filters by scene.
std::unordered_map<std::string, std::vector<UINode*>>& Registry() {
  static std::unordered_map<std::string, std::vector<UINode*>> byId;
  return byId;
}

void File(UINode* node, const std::string& id) { Registry()[id].push_back(node); }

void Unfile(UINode* node, const std::string& id) {
  auto& registry = Registry();
  const auto it = registry.find(id);
  if (it == registry.end()) return;
  std::erase(it->second, node);
  if (it->second.empty()) registry.erase(it);
}

// Hierarchy order of two objects of one scene: roots in order, each depth first.
bool Before(const engine::GameObject* a, const engine::GameObject* b) {
  auto path = [](const engine::GameObject* go) {
    std::vector<int> p;
    const engine::Transform* t = go->transform();
    for (; t; t = t->parent()) p.push_back(t->GetSiblingIndex());  // a root's is its place among the roots
    return std::vector<int>(p.rbegin(), p.rend());
  };
  return path(a) < path(b);
}

bool Live(const UINode* n, const engine::Scene* scene) {
  return n->gameObject() && n->gameObject()->scene() == scene && !n->destroyPending() &&
         !n->gameObject()->destroyPending();
}

}  // namespace

UINode::UINode() { File(this, _id); }

UINode::UINode(std::string id) : _id(std::move(id)) { File(this, _id); }

UINode::~UINode() { Unfile(this, _id); }

void UINode::SetId(std::string id) {
  if (id == _id) return;
  Unfile(this, _id);
  _id = std::move(id);
  File(this, _id);
}

UINode* UINode::Find(const std::string& id) {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  const auto& registry = Registry();
  const auto it = registry.find(id);
  if (it == registry.end()) return nullptr;
  const engine::Scene* scene = &e->scene();
  UINode* first = nullptr;
  for (UINode* n : it->second) {
    if (!Live(n, scene)) continue;
    // One node per id is the rule; only duplicates pay for the hierarchy order.
    if (!first || Before(n->gameObject(), first->gameObject())) first = n;
  }
  return first;
}

bool UINode::SetNodeActive(const std::string& id, bool active) {
  UINode* n = Find(id);
  if (!n) return false;
  n->gameObject()->SetActive(active);
  return true;
}

}  // namespace Framework
