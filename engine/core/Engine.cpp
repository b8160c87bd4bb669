#include "engine/core/HierarchyStamp.h"
#include "engine/core/Engine.h"
#include "engine/core/GuardedStep.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <exception>

#include "engine/time/Time.h"

namespace engine {

using detail::Guarded;

Engine::Engine() {
  _current = this;
  Time::Bind(&_clock);
}

Engine::~Engine() {
  _shuttingDown = true;
  // Every object first (their OnDestroy may still talk to subsystems), then the routines,
  // then the subsystems in the reverse order of their making.
  while (!_scene.roots().empty()) DestroyImmediate(_scene.roots().back());
  _routines.StopAll();
  while (!_subsystems.empty()) _subsystems.pop_back();
  if (_current == this) _current = nullptr;
  if (Time::Bound() == &_clock) Time::Bind(nullptr);
}

// ---------------------------------------------------------------------------------------
// The frame

template <class F>
void Engine::ForEachStarted(StepKind kind, F&& step) {
  static constexpr uint8_t kBits[3] = {Behaviour::kFixedStep, Behaviour::kUpdateStep, Behaviour::kLateStep};
  StepList& list = _stepLists[kind];
  std::vector<Behaviour*>& items = list.items;
  // Behaviours added during the pass wait for their Start, so the count is fixed up front.
  const size_t count = items.size();
  // As !b->_enableCalled below, without loading b. (A step may add or switch behaviours,
  // moving the bits: they are read afresh for each.)
  for (size_t i = list.NextEnabled(0, count); i < count; i = list.NextEnabled(i + 1, count)) {
    Behaviour* b = items[i];
    // _enableCalled is "enabled and active in the hierarchy" (OnEnable ran, OnDisable not
    // yet), kept on the behaviour itself so the pass does not visit every GameObject.
    if (!b || !b->_started || !b->_enableCalled || b->_destroyPending) continue;
    step(b);
    // Still listed means still alive (destruction unlists it before freeing).
    if (items[i] == b && (b->_unusedSteps & kBits[kind])) RemoveFromStep(b, kind);
  }
}

size_t Engine::StepList::NextEnabled(size_t i, size_t count) const {
  if (i >= count) return count;
  size_t w = i / 64;
  uint64_t word = enabled[w] & (~uint64_t{0} << (i % 64));
  while (word == 0) {
    if (++w * 64 >= count) return count;
    word = enabled[w];
  }
  return std::min(count, w * 64 + static_cast<size_t>(std::countr_zero(word)));
}

void Engine::RemoveFromStep(Behaviour* b, int kind) {
  int& index = b->_stepIndex[kind];
  if (index < 0) return;
  _stepLists[kind].items[static_cast<size_t>(index)] = nullptr;
  _stepLists[kind].Set(static_cast<size_t>(index), false);
  ++_stepLists[kind].holes;
  index = -1;
}

void Engine::RunFixedStep() {
  _clock.BeginFixedStep();
  ForEachStarted(kFixed, [](Behaviour* b) { Guarded(b, "FixedUpdate", [b] { b->FixedUpdate(); }); });
  for (size_t i = 0; i < _subsystems.size(); ++i) _subsystems[i]->OnFixedStep();
  _routines.ResumeAfterFixedStep();
  _clock.EndFixedStep();
}

void Engine::RunPendingStarts() {
  if (_pendingStart.empty()) return;
  // A member, not a local: Unregister clears the entries of behaviours destroyed meanwhile.
  _startBatch.swap(_pendingStart);
  for (size_t i = 0; i < _startBatch.size(); ++i) {
    Behaviour* b = _startBatch[i];
    if (!b) continue;
    if (!b->isActiveAndEnabled() || b->_destroyPending) {
      b->_startParked = true;  // starts once it is enabled again
      _parkedStart.push_back(b);
      continue;
    }
    b->_pendingStart = false;
    b->_started = true;
    Guarded(b, "Start", [b] { b->Start(); });
  }
  _startBatch.clear();
}

void Engine::Tick(float unscaledDt) {
  Time::Bind(&_clock);
  _current = this;
  _inTick = true;
  _clock.BeginFrame(unscaledDt);

  // 1. Fixed steps on the scaled clock.
  while (_clock.fixedAccumulator() >= GameClock::kFixedDeltaTime - 1e-7) RunFixedStep();

  // 2. Input.
  for (size_t i = 0; i < _subsystems.size(); ++i) _subsystems[i]->OnLatchInput();

  // 3. Start, then Update.
  RunPendingStarts();
  ForEachStarted(kUpdate, [](Behaviour* b) { Guarded(b, "Update", [b] { b->Update(); }); });

  // 4. Routines, then tweens.
  _routines.ResumeFrame();
  for (size_t i = 0; i < _subsystems.size(); ++i) _subsystems[i]->OnAfterUpdate();

  // 5. LateUpdate, destruction, scene load, render.
  ForEachStarted(kLate, [](Behaviour* b) { Guarded(b, "LateUpdate", [b] { b->LateUpdate(); }); });
  ProcessDeferredDestruction();
  if (_pendingSceneLoad >= 0) {
    const int index = std::exchange(_pendingSceneLoad, -1);
    DoLoadScene(index);
  }
  for (size_t i = 0; i < _subsystems.size(); ++i) _subsystems[i]->OnRender();
  CompactRegistry(false);
  _inTick = false;
}

// ---------------------------------------------------------------------------------------
// Life cycle

void Engine::OnComponentAttached(Component* c) {
  HierarchyStamp::Touch();
  if (auto* b = c->asBehaviour()) Register(b);
  if (_buildDepth > 0) {
    _wakeQueue.emplace_back(c);
  } else {
    Wake(c);
  }
}

void Engine::EndBuild() {
  if (_buildDepth <= 0) {
    std::fprintf(stderr, "EndBuild without a matching BeginBuild\n");
    return;
  }
  if (--_buildDepth > 0) return;
  std::vector<Ref<Component>> queue;
  queue.swap(_wakeQueue);
  for (Ref<Component>& r : queue) {
    if (Component* c = r.get()) Wake(c);
  }
}

void Engine::Wake(Component* c) {
  if (c->_destroyPending || !c->gameObject()->activeInHierarchy()) return;  // wakes on activation
  if (!c->_awoken) {
    c->_awoken = true;
    HierarchyStamp::Touch();
    const Ref<Component> guard(c);  // Awake may destroy its own object
    Guarded(c, "Awake", [c] { c->Awake(); });
    if (!guard || c->_destroyPending) return;
  }
  auto* b = c->asBehaviour();
  if (b && b->_enabled && b->gameObject()->activeInHierarchy()) EnableBehaviour(b);
}

void Engine::EnableBehaviour(Behaviour* b) {
  if (b->_enableCalled) return;
  b->_enableCalled = true;
  MarkEnabled(b, true);
  if (!b->_started && !b->_pendingStart) {
    b->_pendingStart = true;
    _pendingStart.push_back(b);
  } else if (b->_startParked) {
    b->_startParked = false;
    std::replace(_parkedStart.begin(), _parkedStart.end(), b, static_cast<Behaviour*>(nullptr));
    _parkedHoles = true;
    _pendingStart.push_back(b);
  }
  Guarded(b, "OnEnable", [b] { b->OnEnable(); });
}

void Engine::DisableBehaviour(Behaviour* b) {
  if (!b->_enableCalled) return;
  b->_enableCalled = false;
  MarkEnabled(b, false);
  Guarded(b, "OnDisable", [b] { b->OnDisable(); });
}

void Engine::ApplyActiveChange(GameObject* go, bool nowActive) {
  go->_activeInHierarchy = nowActive;
  HierarchyStamp::Touch();
  // Components are walked by handle: a callback may destroy its neighbours.
  std::vector<Ref<Component>> comps;
  comps.reserve(go->_components.size());
  for (auto& c : go->_components) comps.emplace_back(c.get());
  for (Ref<Component>& r : comps) {
    Component* c = r.get();
    if (!c || go->_activeInHierarchy != nowActive) continue;
    if (nowActive) {
      if (_buildDepth > 0 && !c->_awoken) {
        _wakeQueue.emplace_back(c);
      } else {
        Wake(c);
      }
    } else if (auto* b = c->asBehaviour()) {
      _routines.StopAllOwnedBy(b);
      DisableBehaviour(b);
    }
  }
  std::vector<Ref<GameObject>> children;
  for (Transform* t : go->transform()->children()) children.emplace_back(t->gameObject());
  for (Ref<GameObject>& child : children) {
    if (GameObject* c = child.get()) c->RefreshActiveInHierarchy();
  }
}

void Engine::Register(Behaviour* b) {
  b->_registered = true;
  ++_behaviourCount;
  for (int k = 0; k < 3; ++k) {
    b->_stepIndex[k] = static_cast<int>(_stepLists[k].items.size());
    _stepLists[k].Add(b, b->_enableCalled);
  }
}

void Engine::MarkEnabled(Behaviour* b, bool on) {
  for (int k = 0; k < 3; ++k) {
    StepList& list = _stepLists[k];
    const auto i = static_cast<size_t>(b->_stepIndex[k]);
    if (b->_stepIndex[k] >= 0 && i < list.items.size() && list.items[i] == b) list.Set(i, on);
  }
}

void Engine::Unregister(Behaviour* b) {
  if (!b->_registered) return;
  b->_registered = false;
  --_behaviourCount;
  for (int k = 0; k < 3; ++k) RemoveFromStep(b, k);
  if (b->_pendingStart) {
    std::replace(_pendingStart.begin(), _pendingStart.end(), b, static_cast<Behaviour*>(nullptr));
    std::replace(_startBatch.begin(), _startBatch.end(), b, static_cast<Behaviour*>(nullptr));
    if (b->_startParked) {
      std::replace(_parkedStart.begin(), _parkedStart.end(), b, static_cast<Behaviour*>(nullptr));
      _parkedHoles = true;
    }
    b->_pendingStart = false;
    b->_startParked = false;
  }
}

void Engine::CompactRegistry(bool always) {
  for (int k = 0; k < 3; ++k) {
    StepList& list = _stepLists[k];
    if (list.holes == 0) continue;
    // A pass skips a hole as it skips a switched-off behaviour, a byte read; closing them
    // walks the whole list (thousands of pooled parts), so a frame that lost a coin waits
    // until the holes are a good share of the list, or the scene goes.
    if (!always && list.holes * 8 < list.items.size()) continue;
    size_t out = 0;
    for (size_t i = 0; i < list.items.size(); ++i) {
      Behaviour* b = list.items[i];
      if (!b) continue;
      b->_stepIndex[k] = static_cast<int>(out);
      list.Set(out, list.IsSet(i));  // out <= i: a bit not read again
      list.items[out++] = b;
    }
    list.items.resize(out);
    list.enabled.resize((out + 63) / 64);
    // The bits past the end start clear, for the items added next.
    if (out % 64 != 0) list.enabled.back() &= ~uint64_t{0} >> (64 - out % 64);
    list.holes = 0;
  }
  std::erase(_pendingStart, nullptr);
  if (_parkedHoles) std::erase(_parkedStart, nullptr);
  _parkedHoles = false;
}

// ---------------------------------------------------------------------------------------
// Scenes

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  _sceneBuilders[buildIndex] = {std::move(name), std::move(builder)};
}

bool Engine::LoadScene(int buildIndex) {
  if (!_sceneBuilders.count(buildIndex)) {
    std::fprintf(stderr, "no scene with build index %d\n", buildIndex);
    return false;
  }
  if (_inTick) {
    _pendingSceneLoad = buildIndex;
  } else {
    DoLoadScene(buildIndex);
  }
  return true;
}

void Engine::DoLoadScene(int buildIndex) {
  std::vector<Ref<GameObject>> doomed;
  for (GameObject* r : _scene.roots()) {
    if (!r->_dontDestroyOnLoad) doomed.emplace_back(r);
  }
  for (Ref<GameObject>& r : doomed) {
    if (GameObject* go = r.get()) DestroyImmediate(go);
  }
  _pendingDestroy.erase(std::remove_if(_pendingDestroy.begin(), _pendingDestroy.end(),
                                       [](const PendingDestroy& p) { return !p.target; }),
                        _pendingDestroy.end());
  for (size_t i = 0; i < _subsystems.size(); ++i) _subsystems[i]->OnSceneUnloaded();
  CompactRegistry(true);
  auto& [name, builder] = _sceneBuilders[buildIndex];
  _scene._buildIndex = buildIndex;
  _scene._name = name;
  _clock.MarkLevelLoaded();
  BuildScope scope(*this);
  builder(*this);
}

// ---------------------------------------------------------------------------------------
// Facades

void Destroy(GameObject* object, float delaySeconds) { Engine::Current()->Destroy(object, delaySeconds); }
void Destroy(Component* component) { Engine::Current()->Destroy(component); }
void DestroyImmediate(GameObject* object) { Engine::Current()->DestroyImmediate(object); }
void DestroyImmediate(Component* component) { Engine::Current()->DestroyImmediate(component); }
void DontDestroyOnLoad(GameObject* object) { Engine::Current()->DontDestroyOnLoad(object); }

}  // namespace engine
