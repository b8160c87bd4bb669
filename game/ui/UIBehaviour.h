// The two operations every toolkit panel answers: open and close.
#pragma once

#include "engine/core/Component.h"

class UIBehaviour : public engine::Behaviour {
 public:
  virtual void Open() = 0;   ///< shows the panel
  virtual void Close() = 0;  ///< hides the panel
};
