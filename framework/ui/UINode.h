// UI nodes: scene objects the game flow switches on and off by string id ("Menu",
// "GameplayLayer", "WalletLayer"), and the parents windows open under.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Framework {

/// Marks its object as the UI node `id`. Look-ups see inactive nodes too (a hidden menu
/// must be found to be shown), walk the scene's roots in order, each depth first, and take
/// the first node with exactly this id.
class UINode : public engine::Behaviour {
 public:
  UINode() = default;
  explicit UINode(std::string id) : _id(std::move(id)) {}

  const std::string& id() const { return _id; }
  void SetId(std::string id) { _id = std::move(id); }

  /// The first live node with this id in the current engine's scene, or null.
  static UINode* Find(const std::string& id);
  /// Switches the node's object on or off; false (and nothing else) when no node has the id.
  static bool SetNodeActive(const std::string& id, bool active);

 private:
  std::string _id;
};

}  // namespace Framework
