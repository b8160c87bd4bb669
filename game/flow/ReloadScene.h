// Loads an engine scene by build index, replacing the open scene (for editor-bound events).
#pragma once

#include "engine/core/Component.h"

class ReloadScene : public engine::Behaviour {
 public:
  int scene = 0;  ///< the build index to load

  /// Loads `scene`; an unknown index loads nothing and says so.
  void LoadScene();
};
