// Opacity and input switches for a whole UI subtree.
#pragma once

#include "engine/core/HierarchyStamp.h"
#include "engine/core/Component.h"

namespace engine {

/// Alpha multiplies down the tree (groups below multiply with the ones above, unless they
/// ignore their parents); `interactable` false turns off Buttons and Toggles below;
/// `blocksRaycasts` false lets the pointer pass through the subtree's graphics.
class CanvasGroup : public Behaviour {
 public:
  CanvasGroup() : Behaviour(UiRole::CanvasGroup) {}
  float alpha() const { return _alpha; }
  void SetAlpha(float a);  ///< clamped to 0..1
  bool interactable() const { return _interactable; }
  void SetInteractable(bool v) { _interactable = v; }
  bool blocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool v) {
    _blocksRaycasts = v;
    engine::HierarchyStamp::Touch();  // the UI walk keeps what groups say
  }
  /// When set, groups above this one have no effect on its subtree.
  bool ignoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool v) {
    _ignoreParentGroups = v;
    engine::HierarchyStamp::Touch();
  }

  /// Whether the groups over `object` (itself included) let it be used.
  static bool AllowsInteraction(const class GameObject* object);

 private:
  float _alpha = 1.0f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace engine
