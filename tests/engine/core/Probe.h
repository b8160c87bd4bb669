// A behaviour that writes each life-cycle step it receives to a shared log, with optional
// hooks so a test can act from inside a step (destroy, create, re-parent...).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::test {

/// The steps seen, in order, as "id.Step".
struct StepLog {
  std::vector<std::string> lines;
  void Add(const std::string& id, const char* step) { lines.push_back(id + "." + step); }
  /// The lines that start with `prefix` ("a." keeps only what a saw).
  std::vector<std::string> Of(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines) {
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    }
    return out;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line ? 1 : 0;
    return n;
  }
  void Clear() { lines.clear(); }
};

class Probe : public Behaviour {
 public:
  using Hook = std::function<void(Probe&)>;
  Probe(StepLog& log, std::string id) : _log(log), _id(std::move(id)) {}

  Hook onAwake, onEnable, onStart, onUpdate, onFixedUpdate, onLateUpdate, onDisable, onDestroy;
  int updates = 0;
  int fixedUpdates = 0;
  const std::string& id() const { return _id; }

  void Awake() override { Step("Awake", onAwake); }
  void OnEnable() override { Step("OnEnable", onEnable); }
  void Start() override { Step("Start", onStart); }
  void Update() override {
    ++updates;
    Step("Update", onUpdate);
  }
  void FixedUpdate() override {
    ++fixedUpdates;
    Step("FixedUpdate", onFixedUpdate);
  }
  void LateUpdate() override { Step("LateUpdate", onLateUpdate); }
  void OnDisable() override { Step("OnDisable", onDisable); }
  void OnDestroy() override { Step("OnDestroy", onDestroy); }

 private:
  void Step(const char* name, const Hook& hook) {
    _log.Add(_id, name);
    if (hook) hook(*this);
  }
  StepLog& _log;
  std::string _id;
};

/// Frame time of the virtual clock in most tests.
inline constexpr float kFrame = 1.0f / 60.0f;

inline void RunFrames(Engine& engine, int frames, float dt = kFrame) {
  for (int i = 0; i < frames; ++i) engine.Tick(dt);
}

}  // namespace engine::test
