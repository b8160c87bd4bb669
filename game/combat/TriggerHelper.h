// Raises an event when something with a given tag enters its trigger (events bound in content).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class TriggerHelper : public engine::Behaviour {
 public:
  std::string tagFilter;       ///< the other object's tag, compared exactly
  engine::Event<> onTrigger;  ///< raised once per matching contact

  /// Raises onTrigger when the other collider's object carries tagFilter.
  void OnTriggerEnter(engine::Collider& other) override;
};
