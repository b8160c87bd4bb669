// The engine: owns the scene, clocks, routines and subsystems, and runs one frame per Tick.
//
// Frame order (Tick):
//   1. fixed steps: FixedUpdate, physics step and contacts, routines waiting for it
//   2. input latched
//   3. Start of behaviours made since the last frame, then Update
//   4. routines waiting for a frame, seconds or a condition; tweens
//   5. LateUpdate, deferred destruction, pending scene load, render
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Subsystem.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/GameClock.h"

namespace engine {

class Engine {
 public:
  using SceneBuilder = std::function<void(Engine&)>;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine made last and still alive; the static facades (Time, Destroy…) use it.
  static Engine* Current() { return _current; }

  /// Runs one frame of `unscaledDt` seconds.
  void Tick(float unscaledDt);
  bool inTick() const { return _inTick; }

  Scene& scene() { return _scene; }
  GameClock& clock() { return _clock; }
  RoutineScheduler& routines() { return _routines; }

  /// The subsystem of type T, made (T(Engine&)) on first use.
  template <class T>
  T& GetSubsystem() {
    if (T* found = FindSubsystem<T>()) return *found;
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    const size_t id = SubsystemTypeId<T>();
    if (_subsystemIndex.size() <= id) _subsystemIndex.resize(id + 1, kNoSubsystem);
    _subsystemIndex[id] = _subsystems.size();
    _subsystems.push_back(std::move(owned));
    return ref;
  }
  template <class T>
  T* FindSubsystem() {
    const size_t id = SubsystemTypeId<T>();
    if (id >= _subsystemIndex.size() || _subsystemIndex[id] == kNoSubsystem) return nullptr;
    return static_cast<T*>(_subsystems[_subsystemIndex[id]].get());
  }

  /// Registers the builder of the scene with this build index (0 splash, 1 gameplay).
  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  /// Destroys every object not kept across loads, then builds scene `buildIndex`. Inside a
  /// frame the load happens at the end of it; outside, at once. False for an unknown index.
  bool LoadScene(int buildIndex);
  int sceneCount() const { return static_cast<int>(_sceneBuilders.size()); }

  void Destroy(GameObject* object, float delaySeconds = 0.0f);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  void DontDestroyOnLoad(GameObject* object);

  /// While a build is open (Instantiate, a scene build), new components wait; when the
  /// outermost build closes they get Awake and OnEnable in the order they were added.
  void BeginBuild() { ++_buildDepth; }
  void EndBuild();

  size_t behaviourCount() const { return _behaviourCount; }

 private:
  friend class GameObject;
  friend class Behaviour;

  void OnComponentAttached(Component* c);
  void Wake(Component* c);
  void EnableBehaviour(Behaviour* b);
  void DisableBehaviour(Behaviour* b);
  void ApplyActiveChange(GameObject* go, bool nowActive);
  void Register(Behaviour* b);
  void Unregister(Behaviour* b);
  void RunPendingStarts();
  void RunFixedStep();
  void ProcessDeferredDestruction();
  void DoLoadScene(int buildIndex);
  void DestroyComponentNow(Component* c, bool objectGoing);
  bool InTreeBeingDestroyed(const GameObject* go) const;
  /// Closes the step lists' holes (when many, or `always`) and drops the Starts' blanks.
  void CompactRegistry(bool always);

  enum StepKind { kFixed = 0, kUpdate = 1, kLate = 2 };
  template <class F>
  void ForEachStarted(StepKind kind, F&& step);

  GameClock _clock;
  RoutineScheduler _routines{_clock};
  Scene _scene;
  std::vector<std::unique_ptr<Subsystem>> _subsystems;
  // Subsystems are asked for every frame: a number per subsystem class indexes them, where
  // a map keyed by type would compare type names.
  static constexpr size_t kNoSubsystem = static_cast<size_t>(-1);
  static size_t NextSubsystemTypeId() {
    static size_t next = 0;
    return next++;
  }
  template <class T>
  static size_t SubsystemTypeId() {
    static const size_t id = NextSubsystemTypeId();
    return id;
  }
  std::vector<size_t> _subsystemIndex;  ///< by subsystem class number: place in _subsystems

  size_t _behaviourCount = 0;
  // One list per per-frame step, in creation order; a behaviour leaves a list once it is
  // seen not to have that step, so empty steps cost nothing.
  // Beside the items, a bit for each: whether it is enabled (its OnEnable ran, its OnDisable
  // not yet). The pass reads the bits 64 at a time and touches only the behaviours that may
  // run, not the scene's many pooled and hidden ones.
  struct StepList {
    std::vector<Behaviour*> items;
    std::vector<uint64_t> enabled;  // bit i of word i / 64: items[i]
    size_t holes = 0;
    void Add(Behaviour* b, bool on) {
      if (items.size() % 64 == 0) enabled.push_back(0);
      items.push_back(b);
      Set(items.size() - 1, on);
    }
    void Set(size_t i, bool on) {
      const uint64_t bit = uint64_t{1} << (i % 64);
      enabled[i / 64] = on ? (enabled[i / 64] | bit) : (enabled[i / 64] & ~bit);
    }
    bool IsSet(size_t i) const { return (enabled[i / 64] >> (i % 64)) & 1u; }
    /// The first enabled item at `i` or after, below `count`; `count` when none.
    size_t NextEnabled(size_t i, size_t count) const;
  };
  void MarkEnabled(Behaviour* b, bool on);
  StepList _stepLists[3];
  void RemoveFromStep(Behaviour* b, int kind);
  std::vector<Behaviour*> _pendingStart;
  std::vector<Behaviour*> _startBatch;  // the Starts being run now; cleared as they go
  // Behaviours disabled before their Start: out of the per-frame list until enabled again,
  // so that a scene's many inactive windows cost nothing frame after frame.
  std::vector<Behaviour*> _parkedStart;
  bool _parkedHoles = false;  // _parkedStart holds blanks to drop
  std::vector<Ref<Component>> _wakeQueue;
  int _buildDepth = 0;

  struct PendingDestroy {
    Ref<Object> target;
    double dueTime;
  };
  std::vector<PendingDestroy> _pendingDestroy;
  std::vector<const GameObject*> _destroying;  // roots of the DestroyImmediate calls under way
  // The working lists of one DestroyImmediate call, kept for the next ones.
  struct DestroyLists {
    std::vector<GameObject*> tree;
    std::vector<Ref<Component>> comps;
    std::vector<std::unique_ptr<GameObject>> owned;
  };
  std::vector<std::unique_ptr<DestroyLists>> _spareDestroyLists;

  std::map<int, std::pair<std::string, SceneBuilder>> _sceneBuilders;
  int _pendingSceneLoad = -1;
  bool _inTick = false;
  bool _shuttingDown = false;

  static inline Engine* _current = nullptr;
};

/// Facades on the current engine, named as the game calls them.
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
void DontDestroyOnLoad(GameObject* object);

/// RAII form of BeginBuild/EndBuild.
class BuildScope {
 public:
  explicit BuildScope(Engine& e) : _engine(e) { _engine.BeginBuild(); }
  ~BuildScope() { _engine.EndBuild(); }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;

 private:
  Engine& _engine;
};

}  // namespace engine
