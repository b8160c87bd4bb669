// 1,000 animators playing a soldier's shooting loop (gun recoil, body flinch, one event per
// loop) for one frame, against a bare loop that evaluates the same curves, poses the same
// transforms and counts the same event passes.
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "bench/support/TimesReporter.h"

namespace {

constexpr int kUnits = 1000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLoop = 0.4f;
constexpr float kShot = 0.05f;

// The gun holds its rest position until kShot, so the recoil starts at the moment the clip's event
// is due.
engine::AnimationCurve Recoil() { return engine::AnimationCurve({{0.0f, 0.4f}, {kShot, 0.4f}, {0.1f, 0.3f}, {0.3f, 0.4f}}); }
engine::AnimationCurve Flinch() { return engine::AnimationCurve({{0.0f, 0.0f}, {0.06f, -10.0f}, {kLoop, 0.0f}}); }

long long gShots = 0;

// Tracks find their transforms by name: "Gun" must match the child created in World, and the empty
// path is the animator's own object. The clip is moved into the state, so tracks and events have
// to be added before that.
std::shared_ptr<engine::AnimatorController> Controller() {
  auto c = std::make_shared<engine::AnimatorController>("bench");
  c->AddBool("Shoot");
  engine::AnimationClip clip;
  clip.name = "Shoot";
  clip.length = kLoop;
  clip.loop = true;
  clip.AddTrack("Gun", engine::TrackProperty::Position).z = Recoil();
  clip.AddTrack("", engine::TrackProperty::Rotation).x = Flinch();
  clip.AddEvent(kShot, "Shoot", [](engine::Animator&) { ++gShots; });
  c->AddState("Shoot", std::move(clip));
  return c;
}

// Both benchmarks build this same scene, so they pose identical hierarchies. All animators share
// one controller, and the raw pointers are good only while the World lives.
struct World {
  engine::Engine engine;
  std::vector<engine::Animator*> animators;
  World() {
    auto controller = Controller();
    for (int i = 0; i < kUnits; ++i) {
      engine::GameObject* model = engine::GameObject::Create("Model");
      engine::GameObject::Create("Gun", model->transform());
      auto* a = model->AddComponent<engine::Animator>();
      a->SetController(controller);
      animators.push_back(a);
    }
    engine.Tick(kFrame);  // first update binds the tracks; the clock now has a frame step
  }
};

void BM_Animators(benchmark::State& state) {
  World world;
  for (auto _ : state) {
    // Update is called directly instead of ticking the engine, which keeps the other subsystems
    // out of the measurement. The clock stands still meanwhile, so the step left by the
    // constructor's tick serves every iteration.
    for (engine::Animator* a : world.animators) a->Update();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(gShots);
}
BENCHMARK(BM_Animators);

// The same motion written out by hand for these two transforms and this one event.
void BM_BareLoop(benchmark::State& state) {
  World world;
  struct Bare {
    engine::Transform* model;
    engine::Transform* gun;
    double time;
  };
  std::vector<Bare> units;
  // The gun is the only child World gives each model, hence index 0.
  for (engine::Animator* a : world.animators) units.push_back({a->transform(), a->transform()->GetChild(0), 0.0});
  const engine::AnimationCurve recoil = Recoil(), flinch = Flinch();
  for (auto _ : state) {
    for (Bare& u : units) {
      const double from = u.time;
      u.time += kFrame;
      const double pass = std::floor(from / kLoop);
      // Walks the loop passes that this step touches, from the one containing its start. The start
      // counts and the end doesn't, so a shot on the border of two frames is counted once. A step
      // from 0.3 to 0.5 would test shots at 0.05 and 0.45 and count the second.
      for (double base = pass * kLoop; base < u.time; base += kLoop) {
        if (base + kShot >= from && base + kShot < u.time) ++gShots;
      }
      // Time keeps growing, so it is wrapped for the curves: 0.5 becomes 0.1, where the recoil is
      // 0.3.
      const float t = static_cast<float>(std::fmod(u.time, double{kLoop}));
      const glm::vec3 g = u.gun->localPosition();
      u.gun->SetLocalPosition({g.x, g.y, recoil.Evaluate(t)});
      u.model->SetLocalRotation(engine::EulerToQuat({flinch.Evaluate(t), 0.0f, 0.0f}));
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(gShots);
}
BENCHMARK(BM_BareLoop);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The ratio looks results up by benchmark name, so renaming either function means changing its
  // string here as well.
  reporter.PrintRatio("animators/bare-loop", "BM_Animators", "BM_BareLoop", 2);
  return 0;
}
