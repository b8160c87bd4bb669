#include "framework/ui/UINode.h"

#include "engine/core/Engine.h"

namespace Framework {

UINode* UINode::Find(const std::string& id) {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  // A scan rather than a cache: nodes come and go with scenes and windows, look-ups are
  // rare (state changes, window opening), and a scan is never stale.
  for (UINode* n : e->scene().FindObjectsOfType<UINode>(true)) {
    if (n->id() == id && !n->destroyPending() && !n->gameObject()->destroyPending()) return n;
  }
  return nullptr;
}

bool UINode::SetNodeActive(const std::string& id, bool active) {
  UINode* n = Find(id);
  if (!n) return false;
  n->gameObject()->SetActive(active);
  return true;
}

}  // namespace Framework
