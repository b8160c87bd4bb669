/*
 * Connects a behaviour to the current engine, which carries out its enable and disable steps and
 * runs its routines. SetEnabled records the switch and calls the engine only for an awake
 * behaviour on an active object. The ways to start a routine meet in StartCoroutine(Routine),
 * which holds the activity checks; a start by name first has RoutineRegistry build the routine.
 * Stopping does nothing when there is no engine.
 */
#include "engine/core/HierarchyStamp.h"
#include "engine/core/Component.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineRegistry.h"

namespace engine {

const std::string& Component::name() const { return _gameObject->name(); }

Behaviour::~Behaviour() {
  // Every way out ends the routines first; this catches any started after that, so that no
  // routine outlives the behaviour it belongs to.
  if (runningRoutineCount() > 0) {
    if (Engine* e = Engine::Current()) e->routines().StopAllOwnedBy(this);
  }
}

void Behaviour::SetEnabled(bool value) {
  if (_enabled == value) return;
  // The flag changes even when the return below skips the engine, so a switch made before Awake or
  // on an inactive object is still recorded.
  _enabled = value;
  HierarchyStamp::Touch();
  if (!awoken() || !gameObject()->activeInHierarchy() || destroyPending()) return;
  Engine* e = Engine::Current();
  if (value) {
    e->EnableBehaviour(this);
  } else {
    e->DisableBehaviour(this);
  }
}

bool Behaviour::isActiveAndEnabled() const {
  return _enabled && awoken() && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  if (!gameObject()->activeInHierarchy()) {
    // As a player would expect of a hidden object: nothing runs on it.
    std::fprintf(stderr, "routine not started: '%s' is inactive\n", name().c_str());
    return {};
  }
  if (destroyPending()) {
    std::fprintf(stderr, "routine not started: a behaviour of '%s' is being destroyed\n", name().c_str());
    return {};
  }
  return Engine::Current()->routines().Start(std::move(routine), this);
}

RoutineHandle Behaviour::StartCoroutine(const std::string& routineName) {
  return StartNamed(routineName, nullptr, nullptr);
}

// `arg` may point to a local of the StartCoroutine template, valid only until this call returns.
// The routine is made before the activity checks, so an unknown name is reported even on an
// inactive object.
RoutineHandle Behaviour::StartNamed(const std::string& routineName, const void* arg,
                                    const std::type_info* argType) {
  Routine r = RoutineRegistry::Make(*this, routineName, arg, argType);
  if (!r.valid()) {
    std::fprintf(stderr, "no routine '%s' registered for '%s'\n", routineName.c_str(), name().c_str());
    return {};
  }
  return StartCoroutine(std::move(r));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
  if (Engine* e = Engine::Current()) e->routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
  if (Engine* e = Engine::Current()) e->routines().StopAllOwnedBy(this);
}

}  // namespace engine
