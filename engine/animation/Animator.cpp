/*
 * Plays a controller's clips on the transforms below its object. Each Update binds the track paths
 * if that is due, takes at most one transition, moves the state time on, fires the events passed
 * and then poses. Parameter values are kept here as floats, in the order of the controller's
 * parameter list; the setters go through Assign, which clears _settled so that transitions are
 * tested again. Enter raises _entries at every start of a state, and by that count Update and
 * FireEvents notice that a callback has changed the state.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// A clip shorter than this plays as this long, so time and passes stay finite.
constexpr float kMinClipLength = 1e-3f;
// A hitch of many loop passes fires each pass's events, but no more than this many passes.
constexpr int kMaxPassesPerStep = 16;

// A lasting empty string, so that currentStateName can return a reference when there is no state.
const std::string kNoState;

float ClipLength(const AnimationClip& clip) { return std::max(clip.length, kMinClipLength); }

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool: return "bool parameter";
    case AnimatorParameterType::Float: return "float parameter";
    case AnimatorParameterType::Trigger: return "trigger parameter";
  }
  return "parameter";
}

// Walks one name per round: "Gun/Barrel" finds Gun, then Barrel below it. An empty path gives the
// root itself, and a missing child ends the walk with null.
Transform* FindPath(Transform* root, std::string_view path) {
  Transform* at = root;
  while (at && !path.empty()) {
    const size_t slash = path.find('/');
    at = at->Find(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

// Rotation is read as Euler angles, the form the curves use, so that a resting axis can be mixed
// with keyed ones.
glm::vec3 RestValue(const Transform& t, TrackProperty property) {
  switch (property) {
    case TrackProperty::Position: return t.localPosition();
    case TrackProperty::Rotation: return t.localEulerAngles();
    case TrackProperty::Scale: return t.localScale();
  }
  return glm::vec3(0.0f);
}

float Sample(const AnimationCurve& curve, float time, float rest) {
  return curve.empty() ? rest : curve.Evaluate(time);
}

}  // namespace

// Drops all values, set triggers included, and starts the first state of the new controller. A
// null controller leaves the animator without a state, and Update then does nothing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  _values.clear();
  _bound.clear();
  // Binding waits for the next Update, so children added after this call are still found.
  _bindPending = true;
  _settled = false;
  _state = -1;
  if (!_controller) return;
  for (const AnimatorParameter& p : _controller->parameters()) _values.push_back(p.defaultValue);
  if (!_controller->states().empty()) Enter(0);
}

void Animator::SayNoController(std::string_view name) const {
  // Shared by all animators: one message is printed per run, whichever object was first.
  static bool said = false;
  if (!said) std::fprintf(stderr, "Animator on '%s' has no controller: parameter '%.*s' ignored\n",
                          gameObject()->name().c_str(), static_cast<int>(name.size()), name.data());
  said = true;
}

// Gives the index of a parameter, or -1 after a report when the name is unknown or of another
// type, so callers only test for a negative result.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
  if (!_controller) {
    SayNoController(name);
    return -1;
  }
  // The controller may have gained parameters since it was set; without this the index found below
  // could lie past the end of _values.
  if (_values.size() < _controller->parameters().size()) TakeInNewParameters();
  const int index = _controller->FindParameter(name);
  if (index < 0 || _controller->parameters()[static_cast<size_t>(index)].type != type) {
    _controller->ReportUnknown(TypeName(type), name);
    return -1;
  }
  return index;
}

// Looks a name up once for repeated use by id. The type is not known here, so it is checked when
// the id is used.
int Animator::ParameterId(std::string_view name) const {
  if (!_controller) {
    SayNoController(name);
    return -1;
  }
  const int index = _controller->FindParameter(name);
  if (index < 0) _controller->ReportUnknown("parameter", name);
  return index;
}

// Checking the id against _values also covers the read from the parameter list, since _values is
// filled from that list.
int Animator::ParameterById(int id, AnimatorParameterType type) const {
  // Every frame's path: a known id of the right type. The rest (and its messages' strings,
  // which would weigh on this path's every call) is apart.
  if (id >= 0 && _controller && static_cast<size_t>(id) < _values.size() &&
      _controller->parameters()[static_cast<size_t>(id)].type == type) {
    return id;
  }
  return CheckId(id, type);
}

// The slow path of ParameterById: finds out why the quick test failed, reports it, and still
// accepts an id whose value has not been taken in yet.
int Animator::CheckId(int id, AnimatorParameterType type) const {
  if (id < 0) return -1;  // a name that was not found, said when it was looked up
  if (!_controller) {
    SayNoController("#" + std::to_string(id));
    return -1;
  }
  const std::vector<AnimatorParameter>& parameters = _controller->parameters();
  if (static_cast<size_t>(id) >= parameters.size()) {
    _controller->ReportUnknown(TypeName(type), "#" + std::to_string(id));
    return -1;
  }
  if (parameters[static_cast<size_t>(id)].type != type) {
    _controller->ReportUnknown(TypeName(type), parameters[static_cast<size_t>(id)].name);
    return -1;
  }
  // With 3 values and 4 parameters, id 3 fails the quick test but is valid: its default is added
  // here and the caller can index _values.
  if (_values.size() < parameters.size()) TakeInNewParameters();  // added since the id was found
  return id;
}

void Animator::SetBool(int id, bool value) {
  if (ParameterById(id, AnimatorParameterType::Bool) >= 0) Assign(id, value ? 1.0f : 0.0f);
}

void Animator::SetFloat(int id, float value) {
  if (ParameterById(id, AnimatorParameterType::Float) >= 0) Assign(id, value);
}

// A trigger is stored as 1 and stays set until a transition that asks for it is taken, or until it
// is reset.
void Animator::SetTrigger(int id) {
  if (ParameterById(id, AnimatorParameterType::Trigger) >= 0) Assign(id, 1.0f);
}

// The index must already be checked. Setting a trigger that is still set changes nothing, so two
// calls before a transition count as one.
void Animator::Assign(int parameter, float value) {
  float& slot = _values[static_cast<size_t>(parameter)];
  if (slot == value) return;  // the same value: what the transitions found still stands
  slot = value;
  _settled = false;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = Parameter(name, AnimatorParameterType::Bool);
  if (i >= 0) Assign(i, value ? 1.0f : 0.0f);
}

bool Animator::GetBool(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Bool);
  return i >= 0 && _values[static_cast<size_t>(i)] != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int i = Parameter(name, AnimatorParameterType::Float);
  if (i >= 0) Assign(i, value);
}

// An unknown name or wrong type reads as 0, just as the bool and trigger queries read false.
float Animator::GetFloat(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Float);
  return i >= 0 ? _values[static_cast<size_t>(i)] : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
  const int i = Parameter(name, AnimatorParameterType::Trigger);
  if (i >= 0) Assign(i, 1.0f);
}

// Withdraws a trigger that no transition has used yet.
void Animator::ResetTrigger(std::string_view name) {
  const int i = Parameter(name, AnimatorParameterType::Trigger);
  if (i >= 0) Assign(i, 0.0f);
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Trigger);
  return i >= 0 && _values[static_cast<size_t>(i)] != 0.0f;
}

const std::string& Animator::currentStateName() const {
  if (!_controller || _state < 0) return kNoState;
  return _controller->states()[static_cast<size_t>(_state)].name;
}

// Counts whole passes and is not capped at 1: 5 seconds into a clip of 2 seconds gives 2.5,
// looping or not. Exit times are compared with this, so once reached they stay reached until the
// state is entered anew.
float Animator::normalizedTime() const {
  if (!_controller || _state < 0) return 0.0f;
  const AnimatorState& state = _controller->states()[static_cast<size_t>(_state)];
  return static_cast<float>(_stateTime / ClipLength(state.clip));
}

// Jumps straight to the state without testing conditions or clearing triggers, and restarts it if
// it is already playing.
void Animator::Play(std::string_view stateName) {
  if (!_controller) return;
  const int index = _controller->FindState(stateName);
  if (index < 0) {
    _controller->ReportUnknown("state", stateName);
    return;
  }
  Enter(index);
}

// Also used to restart the current state, so a change of state must be recognised by _entries and
// not by comparing _state.
void Animator::Enter(int state) {
  _settled = false;
  _state = state;
  _stateTime = 0.0;
  _passStart = 0.0;
  ++_entries;
}

// Needs a controller. The rest values are whatever the transforms hold at this moment, so after a
// change of controller they are the pose the last one left.
void Animator::Bind() {
  _bindPending = false;
  _bound.clear();
  for (const AnimatorState& state : _controller->states()) {
    std::vector<BoundTrack>& tracks = _bound.emplace_back();
    for (const AnimationTrack& track : state.clip.tracks) {
      Transform* target = FindPath(transform(), track.path);
      if (!target) _controller->ReportUnknown("child path", track.path);
      // A missing target is stored as well, which keeps the bound list in step with the clip's
      // tracks; Pose pairs the two by index.
      tracks.push_back({target, target ? RestValue(*target, track.property) : glm::vec3(0.0f)});
    }
  }
}

// Existing values keep their places and only the tail is filled, which relies on new parameters
// being appended to the list. It is const because lookups from the getters need it too.
void Animator::TakeInNewParameters() const {
  const std::vector<AnimatorParameter>& parameters = _controller->parameters();
  for (size_t i = _values.size(); i < parameters.size(); ++i) _values.push_back(parameters[i].defaultValue);
}

// Tries the any-state transitions first, then those of the current state, and takes the first that
// holds, so their order is their priority. Returns whether one was taken.
bool Animator::TakeTransition() {
  const std::vector<AnimatorTransition>& all = _controller->transitions();
  const size_t parameterCount = _controller->parameters().size();
  // Nothing the transitions read has changed since they all failed: they fail again.
  if (_settled && _settledTransitions == all.size() && _settledParameters == parameterCount) return false;
  if (_values.size() < parameterCount) TakeInNewParameters();
  bool heldByTime = false;  // one failed on its exit time alone, which time may yet reach
  auto holds = [&](const AnimatorTransition& t) {
    // A negative exit time means no waiting. The time is tested before the conditions, so a
    // transition still waiting for it keeps the search from settling whatever its parameters are.
    if (t.exitTime >= 0.0f && normalizedTime() < t.exitTime) return (heldByTime = true), false;
    // All conditions must hold; with none, reaching the exit time is enough.
    for (const AnimatorCondition& c : t.conditions) {
      const int p = _controller->ParameterOf(c);
      if (p < 0) {
        _controller->ReportUnknown("parameter (in a transition)", c.parameter);
        return false;
      }
      const float v = _values[static_cast<size_t>(p)];
      switch (c.mode) {
        case AnimatorCondition::Mode::BoolEquals:
          if ((v != 0.0f) != c.boolValue) return false;
          break;
        case AnimatorCondition::Mode::Greater:
          // Both comparisons are strict, so a value equal to the threshold passes neither. The
          // negated form makes NaN fail as well.
          if (!(v > c.threshold)) return false;
          break;
        case AnimatorCondition::Mode::Less:
          if (!(v < c.threshold)) return false;
          break;
        case AnimatorCondition::Mode::TriggerSet:
          if (v == 0.0f) return false;
          break;
      }
    }
    return true;
  };
  // Clears triggers only once the whole transition holds, so a failed one uses none up. Triggers
  // that this transition does not name stay set for later ones.
  auto take = [&](const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
      if (c.mode == AnimatorCondition::Mode::TriggerSet) {
        _values[static_cast<size_t>(_controller->ParameterOf(c))] = 0.0f;
      }
    }
    Enter(t.to);
  };
  for (const int i : _controller->anyStateTransitions()) {
    const AnimatorTransition& t = all[static_cast<size_t>(i)];
    // Without this, a condition that stays true would restart its own target state every frame and
    // hold it at its beginning.
    if (t.to == _state && !t.canTransitionToSelf) continue;
    if (holds(t)) return take(t), true;
  }
  for (const int i : _controller->transitionsFrom(_state)) {
    const AnimatorTransition& t = all[static_cast<size_t>(i)];
    if (holds(t)) return take(t), true;
  }
  // Settled means that time alone cannot change the outcome. Assign and Enter clear the flag, and
  // the two counts remembered here reveal transitions or parameters added since.
  _settled = !heldByTime;
  _settledTransitions = all.size();
  _settledParameters = parameterCount;
  return false;
}

// The range is half open, so neighbouring steps share no moment: with steps 0.1 to 0.2 and 0.2 to
// 0.3, an event at 0.2 fires in the second one only. A step of zero fires nothing.
void Animator::FireEvents(const AnimatorState& state, double from, double to) {
  const AnimationClip& clip = state.clip;
  if (clip.events.empty() || !(to > from)) return;
  const float length = ClipLength(clip);
  const unsigned entry = _entries;
  // Holding the controller also keeps the clip and its event list alive while they are being
  // walked.
  const std::shared_ptr<const AnimatorController> keep = _controller;  // a callback may swap it
  auto fire = [&](const AnimationEvent& e) {
    if (e.callback) e.callback(*this);
    return entry == _entries && _controller == keep;  // keep going only in the same state
  };
  if (!clip.loop) {
    // Both ends are capped at the clip's length, so once the clip is over the range is empty and
    // nothing fires again.
    const double a = std::min(from, double{length}), b = std::min(to, double{length});
    for (const AnimationEvent& e : clip.events) {
      const double t = std::clamp(e.time, 0.0f, length);
      // An event at the very end needs its own rule, as the capped range never goes past it. With
      // length 1, a step from 0.9 to 1.05 fires it, and the next one starts at 1 and does not.
      const bool passed = t < length ? (a <= t && t < b) : (a < length && b >= length);
      if (passed && !fire(e)) return;
    }
    return;
  }
  // Pass k of a loop covers [k * length, (k + 1) * length); an event at time t is due at
  // k * length + t and fires when that moment lies in [from, to).
  const double firstPass = std::floor(from / length);
  // With length 1 and a step from 1.9 to 3.2, passes 1, 2 and 3 are visited, and an event at 0.1
  // is due at 1.1, 2.1 and 3.1; the last two fire. The bound is inclusive because the first pass
  // is usually just partly covered.
  for (int pass = 0; pass <= kMaxPassesPerStep; ++pass) {
    const double base = (firstPass + pass) * length;
    if (base >= to) break;
    for (const AnimationEvent& e : clip.events) {
      const double due = base + std::clamp(e.time, 0.0f, length);
      if (due >= from && due < to && !fire(e)) return;
    }
  }
}

void Animator::Pose(const AnimatorState& state, float clipTime) {
  // A state added to the controller after binding has no bound tracks, so it is left unposed.
  if (static_cast<size_t>(_state) >= _bound.size()) return;
  const std::vector<BoundTrack>& bound = _bound[static_cast<size_t>(_state)];
  const std::vector<AnimationTrack>& tracks = state.clip.tracks;
  for (size_t i = 0; i < tracks.size() && i < bound.size(); ++i) {
    Transform* target = bound[i].target.get();
    // The path was not found when binding; the other tracks still play.
    if (!target) continue;
    const AnimationTrack& track = tracks[i];
    const glm::vec3 rest = bound[i].rest;
    const glm::vec3 v(Sample(track.x, clipTime, rest.x), Sample(track.y, clipTime, rest.y),
                      Sample(track.z, clipTime, rest.z));
    switch (track.property) {
      case TrackProperty::Position: target->SetLocalPosition(v); break;
      case TrackProperty::Rotation: target->SetLocalRotation(EulerToQuat(v)); break;
      case TrackProperty::Scale: target->SetLocalScale(v); break;
    }
  }
}

// The transition comes before the step, so a newly entered state already moves on and is posed in
// this same frame.
void Animator::Update() {
  if (!_controller || _controller->states().empty()) return;
  if (_bindPending) Bind();
  // Reached when the controller had no states at the time it was set and has gained some since.
  if (_state < 0) Enter(0);
  TakeTransition();
  const AnimatorState& state = _controller->states()[static_cast<size_t>(_state)];
  // The animator's speed and the state's speed multiply. A negative product counts as zero: time
  // stands still and does not run backwards.
  const double step = std::max(0.0, static_cast<double>(Time::deltaTime()) * speed * state.speed);
  const double from = _stateTime;
  // Moved on before the events fire: callbacks see the new time, and a state entered by one keeps
  // its start at 0.
  _stateTime += step;
  // Compared before `state` is read again, since a callback that swaps the controller may free the
  // one `state` belongs to.
  const unsigned entry = _entries;
  FireEvents(state, from, _stateTime);
  // An event switched state or controller (none left: no state): pose it next frame.
  if (entry != _entries || !_controller || _state < 0) return;
  if (state.clip.tracks.empty()) return;          // nothing to pose (an idle loop)
  Pose(state, static_cast<float>(ClipTime(state.clip)));
}

// Gives the time within the clip: a non-looping clip stops at its length, a looping one counts
// from the start of the current pass, which is remembered between frames.
double Animator::ClipTime(const AnimationClip& clip) {
  const double length = ClipLength(clip);
  if (!clip.loop) return std::min(_stateTime, length);
  // The pass start only moves on by whole clip lengths: pass k starts at k × length, exact
  // in a double for any pass count a game reaches, and the time inside the pass, the state
  // time less it, is then exact too, the very value fmod(_stateTime, length) gives.
  if (_stateTime < _passStart) _passStart = 0.0;
  if (_stateTime - _passStart >= kMaxPassesPerStep * length) {  // a hitch: jump to a pass at most one short
    // With length 1 and a state time of 40.5 the pass start becomes 39, and the loop below moves
    // it to 40, giving 0.5. Staying one pass short leaves room for rounding in the division.
    _passStart = std::max(0.0, std::floor(_stateTime / length) - 1.0) * length;
  }
  while (_stateTime >= _passStart + length) _passStart += length;
  return _stateTime - _passStart;
}

}  // namespace engine
