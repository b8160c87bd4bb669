// The data asset an Animator plays: parameters, states with clips, transitions.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Bool, Float, Trigger };

/// A named parameter with its default (`value` is 0/1 for bools and triggers).
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0.0f;
};

/// One condition of a transition on a parameter.
struct AnimatorCondition {
  enum class Mode {
    BoolEquals,  ///< the bool parameter equals `boolValue`
    Greater,     ///< the float parameter is above `threshold`
    Less,        ///< the float parameter is below `threshold`
    TriggerSet,  ///< the trigger is set; taking the transition consumes it
  };
  Mode mode = Mode::BoolEquals;
  std::string parameter;
  bool boolValue = true;
  float threshold = 0.0f;
  // `parameter`'s index as last found, in which controller and among how many parameters:
  // animators check their transitions every frame, and names never change once added.
  mutable int foundIndex = -1;
  mutable size_t foundAmong = 0;
  mutable const class AnimatorController* foundIn = nullptr;
};

/// A switch to state `to` when every condition holds. `from` is a state index, or
/// kAnyState for a transition checked from every state (not into its own target unless
/// `canTransitionToSelf`). With `exitTime` >= 0 it is also held back until the state has
/// played that many clip lengths (normalized time, 1 = the clip's end).
/// The switch is instant: the new state's clip starts at time 0.
struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  float exitTime = -1.0f;
  bool canTransitionToSelf = false;

  AnimatorTransition& WhenBool(std::string parameter, bool value);
  AnimatorTransition& WhenGreater(std::string parameter, float threshold);
  AnimatorTransition& WhenLess(std::string parameter, float threshold);
  AnimatorTransition& WhenTrigger(std::string parameter);
  AnimatorTransition& AfterExitTime(float normalizedTime);
};

/// A state: a clip played at `speed`.
struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1.0f;
};

/// Shared, read-only once built: many animators play one controller. The first state
/// added is the default state. Transitions are checked any-state ones first, then the
/// current state's, each in the order added; the first that holds is taken (one per frame).
/// The controller keeps both lists as indices, filled as transitions are added, so an
/// animator's frame looks only at what its state can take.
class AnimatorController {
 public:
  explicit AnimatorController(std::string name) : _name(std::move(name)) {}

  const std::string& name() const { return _name; }

  void AddBool(std::string name, bool defaultValue = false);
  void AddFloat(std::string name, float defaultValue = 0.0f);
  void AddTrigger(std::string name);
  /// Adds a state; returns its index.
  int AddState(std::string name, AnimationClip clip, float speed = 1.0f);
  /// A transition from state `from` (by name) to `to`; an unknown name is reported and
  /// the transition refers to the default state. The reference is for filling in the
  /// conditions at once: it is not kept valid past the next Add, and the transition's
  /// `from` stays as added (the lists of transitions per state are filled here).
  AnimatorTransition& AddTransition(std::string_view from, std::string_view to);
  AnimatorTransition& AddAnyStateTransition(std::string_view to);

  const std::vector<AnimatorParameter>& parameters() const { return _parameters; }
  const std::vector<AnimatorState>& states() const { return _states; }
  const std::vector<AnimatorTransition>& transitions() const { return _transitions; }
  /// Indices into transitions(), in the order added: the any-state ones, and those from
  /// state `state` (empty for a state without any or out of range).
  const std::vector<int>& anyStateTransitions() const { return _anyState; }
  const std::vector<int>& transitionsFrom(int state) const;
  /// Index of the named parameter / state, or -1.
  int FindParameter(std::string_view name) const;
  /// FindParameter(c.parameter), looked up again only after a parameter was added.
  int ParameterOf(const AnimatorCondition& c) const {
    if (c.foundIn == this && c.foundAmong == _parameters.size()) return c.foundIndex;
    return FindParameterFor(c);
  }
  int FindState(std::string_view name) const;

  /// Says once per name on stderr that `what` names nothing in this controller.
  void ReportUnknown(std::string_view what, std::string_view name) const;

 private:
  int StateOrReport(std::string_view name);
  int FindParameterFor(const AnimatorCondition& c) const;
  AnimatorTransition& Add(AnimatorTransition transition);
  std::string _name;
  std::vector<AnimatorParameter> _parameters;
  std::vector<AnimatorState> _states;
  std::vector<AnimatorTransition> _transitions;
  std::vector<int> _anyState;               // indices of the any-state transitions
  std::vector<std::vector<int>> _fromState;  // per state, indices of its transitions
  mutable std::set<std::string, std::less<>> _reported;  // unknown names already said
};

}  // namespace engine
