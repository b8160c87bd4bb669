// The scene's UI manager. Its pop (curve and routine) sits in UIManagerBase, below the
// HUDs that use it; this class is where the screen registry, the full-screen fade and the
// end-of-level collect sequence (which call the HUDs) join it.
#pragma once

#include "game/ui/UIManagerBase.h"

namespace Tarnkit {

class UIManager : public UIManagerBase {
 public:
  /// The scene's manager; set on creation (with UIManagerBase::Instance), cleared when it goes.
  static inline UIManager* Instance = nullptr;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Tarnkit
