// Plays an AnimatorController on this object's children: parameters, states, transitions.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

/// Runs on scaled time in Update (stands still while paused). Each frame: takes the first
/// transition that holds (consuming the triggers it used), advances the state's clip,
/// fires the clip events passed on the way and poses the tracks' transforms.
/// Parameter names the controller does not have are reported once and ignored.
class Animator : public Behaviour {
 public:
  /// Sets the controller (shared asset) and restarts in its default state with the
  /// parameters at their defaults. Null stops the animator.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return _controller.get(); }  ///< may be null

  /// A parameter's id in the current controller, for the setters that take one: found once,
  /// it spares a per-frame caller the look-up by name. -1 (said once) for a name the
  /// controller does not have. An id belongs to the controller it was found in.
  int ParameterId(std::string_view name) const;
  void SetBool(int id, bool value);  ///< -1 is ignored; an id of another type is said once
  void SetFloat(int id, float value);
  void SetTrigger(int id);

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  ///< false when unknown
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;  ///< 0 when unknown
  void SetTrigger(std::string_view name);   ///< set until a transition consumes it
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  /// The current state's name ("" without a controller).
  const std::string& currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  /// Clip lengths played in the current state (grows past 1 on a looping clip).
  float normalizedTime() const;
  /// Jumps to a state at once (clip from its start); unknown names are reported.
  void Play(std::string_view stateName);

  /// Multiplies every state's speed.
  float speed = 1.0f;

  void Update() override;

 private:
  struct BoundTrack {
    Ref<Transform> target;
    glm::vec3 rest{0.0f};
  };
  int Parameter(std::string_view name, AnimatorParameterType type) const;
  int ParameterById(int id, AnimatorParameterType type) const;  // `id`, or -1 when not one of `type`
  [[gnu::noinline]] int CheckId(int id, AnimatorParameterType type) const;  // ParameterById's rare cases
  void SayNoController(std::string_view name) const;
  void Assign(int parameter, float value);  // sets a parameter; a change unsettles the transitions
  void Bind();
  void Enter(int state);
  bool TakeTransition();
  void FireEvents(const AnimatorState& state, double from, double to);
  void Pose(const AnimatorState& state, float clipTime);
  /// The time in the current state's clip: held at its end, or within the loop's pass.
  double ClipTime(const AnimationClip& clip);

  std::shared_ptr<const AnimatorController> _controller;
  // Per parameter: bools and triggers are 0/1. Mutable: a parameter added to the
  // controller after it was set here is taken in at its default when first met.
  mutable std::vector<float> _values;
  void TakeInNewParameters() const;
  int _state = -1;
  double _stateTime = 0.0;  // seconds played in the current state
  double _passStart = 0.0;  // start of the loop pass _stateTime is in (a whole clip lengths' count)
  unsigned _entries = 0;    // grows on every state entry: events stop when it changes
  // The last check took no transition, none waits on time, and no parameter, state or
  // controller list has changed since: the next check would find the same, so it is skipped.
  bool _settled = false;
  size_t _settledTransitions = 0, _settledParameters = 0;
  std::vector<std::vector<BoundTrack>> _bound;  // per state, per track
  bool _bindPending = true;
};

}  // namespace engine
