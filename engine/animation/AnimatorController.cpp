/*
 * Builds the asset that animators play and answers look-ups by name. Parameters, states and
 * transitions are only appended, so an index stays good once handed out. A transition is stored
 * once, and its index is filed either in the any-state list or under its source state. Names are
 * resolved to state indices when a transition is added, so both states have to exist by then.
 */
#include "engine/animation/AnimatorController.h"

#include <cstdio>

namespace engine {

// Returns the transition itself so that calls can be chained. The threshold is filler in this
// mode, and the look-up cache starts empty, so the first ParameterOf does a real search.
AnimatorTransition& AnimatorTransition::WhenBool(std::string parameter, bool value) {
  conditions.push_back({AnimatorCondition::Mode::BoolEquals, std::move(parameter), value, 0.0f});
  return *this;
}

AnimatorTransition& AnimatorTransition::WhenGreater(std::string parameter, float threshold) {
  conditions.push_back({AnimatorCondition::Mode::Greater, std::move(parameter), true, threshold});
  return *this;
}

AnimatorTransition& AnimatorTransition::WhenLess(std::string parameter, float threshold) {
  conditions.push_back({AnimatorCondition::Mode::Less, std::move(parameter), true, threshold});
  return *this;
}

AnimatorTransition& AnimatorTransition::WhenTrigger(std::string parameter) {
  conditions.push_back({AnimatorCondition::Mode::TriggerSet, std::move(parameter), true, 0.0f});
  return *this;
}

AnimatorTransition& AnimatorTransition::AfterExitTime(float normalizedTime) {
  exitTime = normalizedTime;
  return *this;
}

void AnimatorController::AddBool(std::string name, bool defaultValue) {
  _parameters.push_back({std::move(name), AnimatorParameterType::Bool, defaultValue ? 1.0f : 0.0f});
}

void AnimatorController::AddFloat(std::string name, float defaultValue) {
  _parameters.push_back({std::move(name), AnimatorParameterType::Float, defaultValue});
}

void AnimatorController::AddTrigger(std::string name) {
  _parameters.push_back({std::move(name), AnimatorParameterType::Trigger, 0.0f});
}

int AnimatorController::AddState(std::string name, AnimationClip clip, float speed) {
  _states.push_back({std::move(name), std::move(clip), speed});
  return static_cast<int>(_states.size()) - 1;
}

// Falls back to 0, the index of the first state added, so the stored index is never negative and
// cannot be mistaken for kAnyState.
int AnimatorController::StateOrReport(std::string_view name) {
  const int index = FindState(name);
  if (index >= 0) return index;
  ReportUnknown("transition to/from state", name);
  return 0;
}

AnimatorTransition& AnimatorController::Add(AnimatorTransition transition) {
  // Taken before the push, so it is the position the transition is about to get.
  const int index = static_cast<int>(_transitions.size());
  if (transition.from == AnimatorTransition::kAnyState) {
    _anyState.push_back(index);
  } else {
    const auto from = static_cast<size_t>(transition.from);
    // The outer list grows only as far as needed: with one entry and `from` 2 it becomes three
    // long, entry 1 staying empty.
    if (_fromState.size() <= from) _fromState.resize(from + 1);
    _fromState[from].push_back(index);
  }
  _transitions.push_back(std::move(transition));
  return _transitions.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
  AnimatorTransition transition;
  transition.from = StateOrReport(from);
  transition.to = StateOrReport(to);
  return Add(std::move(transition));
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view to) {
  // `from` keeps its default, kAnyState, which sends the transition to the any-state list in Add.
  AnimatorTransition transition;
  transition.to = StateOrReport(to);
  return Add(std::move(transition));
}

const std::vector<int>& AnimatorController::transitionsFrom(int state) const {
  // Static, because the result is a reference that must outlive the call. States past the last one
  // with a transition end up here too.
  static const std::vector<int> kNone;
  if (state < 0 || static_cast<size_t>(state) >= _fromState.size()) return kNone;
  return _fromState[static_cast<size_t>(state)];
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < _parameters.size(); ++i) {
    if (_parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameterFor(const AnimatorCondition& c) const {
  // Parameters are only ever added, so their count tells whether the index is current.
  c.foundIndex = FindParameter(c.parameter);
  c.foundAmong = _parameters.size();
  c.foundIn = this;
  return c.foundIndex;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < _states.size(); ++i) {
    if (_states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void AnimatorController::ReportUnknown(std::string_view what, std::string_view name) const {
  // The kind is part of the key, so one name can be reported once for each kind of thing it failed
  // to match.
  std::string key = std::string(what) + ":" + std::string(name);
  if (!_reported.insert(std::move(key)).second) return;
  std::fprintf(stderr, "Animator controller '%s': no %.*s named '%.*s' (ignored)\n", _name.c_str(),
               static_cast<int>(what.size()), what.data(), static_cast<int>(name.size()), name.data());
}

}  // namespace engine
