// UI nodes: scene objects the game flow switches on and off by string id ("Menu",
// "GameplayLayer", "WalletLayer"), and the parents windows open under.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Framework {

/// Marks its object as the UI node `id`. Look-ups see inactive nodes too (a hidden menu
/// must be found to be shown) and take, among the live nodes with exactly this id in the
/// current engine's scene, the first in hierarchy order (roots in order, each depth first).
/// Nodes are filed by id as they are made, so a look-up costs the same however big the
/// scene is (the flow's players ask every frame).
class UINode : public engine::Behaviour {
 public:
  UINode();
  explicit UINode(std::string id);
  ~UINode() override;
  UINode(const UINode&) = delete;
  UINode& operator=(const UINode&) = delete;

  const std::string& id() const { return _id; }
  void SetId(std::string id);

  /// The first live node with this id in the current engine's scene, or null.
  static UINode* Find(const std::string& id);
  /// Switches the node's object on or off; false (and nothing else) when no node has the id.
  static bool SetNodeActive(const std::string& id, bool active);

 private:
  std::string _id;
};

}  // namespace Framework
