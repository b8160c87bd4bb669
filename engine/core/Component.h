// Components: the parts of a GameObject; Behaviour adds `enabled` and the life-cycle steps.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineOwner.h"

namespace engine {

class GameObject;
class Transform;
class Collision;
class Collider;
class Behaviour;

/// A part of one GameObject, owned by it. Plain components (Transform, data holders) have
/// no steps; behaviours do.
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return _gameObject; }  ///< never null while alive
  Transform* transform() const { return _transform; }  ///< its object's transform
  const std::string& name() const;

  /// Called once when the component first finds its object active in the hierarchy.
  virtual void Awake() {}
  /// Called when the component (or its object) is destroyed, after OnDisable.
  virtual void OnDestroy() {}
  /// Called when its object moves to another layer (systems that filter by layer re-file it).
  virtual void OnLayerChanged() {}

  /// What the canvas UI's walk tells apart: it meets every part of every UI object every
  /// frame, and a tag read is many times cheaper than a dynamic_cast there.
  enum class UiRole : uint8_t { None, Graphic, CanvasGroup, Canvas, RectTransform };
  UiRole uiRole() const { return _uiRole; }

  /// This part as a behaviour, or null. The engine asks at every attach, switch and
  /// teardown of thousands of tiles; a flag read is cheaper than a dynamic_cast there.
  Behaviour* asBehaviour();

  bool awoken() const { return _awoken; }
  /// True from Destroy until the component is gone.
  bool destroyPending() const { return _destroyPending; }

 protected:
  explicit Component(UiRole role = UiRole::None) : _uiRole(role) {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class Behaviour;
  GameObject* _gameObject = nullptr;
  Transform* _transform = nullptr;  // an object's transform never changes: kept at hand
  bool _awoken = false;
  bool _destroyPending = false;
  bool _isBehaviour = false;  // set by Behaviour's constructors
  UiRole _uiRole = UiRole::None;
};

/// A component with an enabled switch, the per-frame steps and timed routines.
class Behaviour : public Component, public RoutineOwner {
 public:
  Behaviour() { _isBehaviour = true; }
  ~Behaviour() override;

  bool enabled() const { return _enabled; }
  /// Switching calls OnEnable/OnDisable when the object is active in the hierarchy.
  void SetEnabled(bool value);
  /// Enabled, awake and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

  virtual void OnEnable() {}
  virtual void Start() {}
  // The base steps are empty and mark the behaviour as not having them, so the engine stops
  // calling it for them: an override must not call these base versions.
  virtual void Update() { _unusedSteps |= kUpdateStep; }
  virtual void FixedUpdate() { _unusedSteps |= kFixedStep; }
  virtual void LateUpdate() { _unusedSteps |= kLateStep; }
  virtual void OnDisable() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}

  /// Runs the routine's body at once up to its first wait; the routine belongs to this
  /// behaviour and ends with its object's destruction or deactivation.
  RoutineHandle StartCoroutine(Routine routine);
  /// Starts a routine registered by name for this behaviour's class (RoutineRegistry).
  /// Returns an empty handle (and says so on stderr) when no such routine is registered.
  RoutineHandle StartCoroutine(const std::string& name);
  template <class Arg>
  RoutineHandle StartCoroutine(const std::string& name, Arg&& arg);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  bool started() const { return _started; }

 protected:
  explicit Behaviour(UiRole role) : Component(role) { _isBehaviour = true; }

 private:
  friend class GameObject;
  friend class Engine;
  RoutineHandle StartNamed(const std::string& name, const void* arg, const std::type_info* argType);
  bool _enabled = true;
  bool _enableCalled = false;  // OnEnable ran without its matching OnDisable yet
  bool _started = false;
  bool _pendingStart = false;
  bool _startParked = false;  // its Start waits in the engine's parked list until it is enabled
  bool _registered = false;  // in the engine's step lists
  static constexpr uint8_t kFixedStep = 1, kUpdateStep = 2, kLateStep = 4;
  uint8_t _unusedSteps = 0;     // steps the class does not override (learnt on first call)
  int _stepIndex[3] = {-1, -1, -1};  // place in the engine's fixed, update and late lists
};

inline Behaviour* Component::asBehaviour() { return _isBehaviour ? static_cast<Behaviour*>(this) : nullptr; }

template <class Arg>
RoutineHandle Behaviour::StartCoroutine(const std::string& name, Arg&& arg) {
  using A = std::decay_t<Arg>;
  const A value(std::forward<Arg>(arg));
  return StartNamed(name, &value, &typeid(A));
}

}  // namespace engine
