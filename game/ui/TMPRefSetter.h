// Registers the text component on its own object in a TMPRef on creation.
#pragma once

#include "engine/core/Component.h"
#include "game/ui/TMPRef.h"

class TMPRefSetter : public engine::Behaviour {
 public:
  TMPRef* tmpRef = nullptr;  ///< the slot to fill
  void Awake() override;
};
