// 10,000 running tweens stepped in one frame, against a bare loop doing the same easing
// into plain structs; also counts heap allocations per frame once warm.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/TimesReporter.h"


namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

struct Holder : engine::Component {};

// The same work with nothing around it: elapsed time, ping-pong, OutQuad, lerp, store.
struct BareTween {
  float from, to, duration, elapsed;
  bool backwards;
};

float BareOutQuad(float t) { return -t * (t - 2.0f); }

// A world of 10,000 float tweens looping forever (Yoyo) into plain values, either in place
// (the engine's typed float tween) or through a getter and a setter (std::function each).
struct TweenWorld {
  engine::Engine engine;
  std::vector<float> values = std::vector<float>(kTweens, 0.0f);
  engine::TweenSystem* system = nullptr;

  explicit TweenWorld(bool throughSetters = false) {
    Holder* target = engine::GameObject::Create("target")->AddComponent<Holder>();
    for (int i = 0; i < kTweens; ++i) {
      float* v = &values[static_cast<size_t>(i)];
      *v = static_cast<float>(i % 7);
      const float duration = 0.5f + static_cast<float>(i % 13) * 0.1f;
      engine::Tween t = throughSetters
                            ? engine::Tweens::To(target, [v] { return *v; }, [v](float x) { *v = x; }, 10.0f, duration)
                            : engine::Tweens::To(target, v, 10.0f, duration);
      t.SetLoops(-1, engine::LoopType::Yoyo);
    }
    system = &engine.GetSubsystem<engine::TweenSystem>();
    for (int i = 0; i < 5; ++i) system->Step(kFrame, kFrame);  // start values captured
  }
};

void RunTweens(benchmark::State& state, bool throughSetters) {
  TweenWorld world(throughSetters);
  for (auto _ : state) {
    world.system->Step(kFrame, kFrame);
    benchmark::DoNotOptimize(world.values.data());
    benchmark::ClobberMemory();
  }
}
void BM_Tweens(benchmark::State& state) { RunTweens(state, false); }
BENCHMARK(BM_Tweens);
// For information: what a type-erased setter and getter per tween cost on top.
void BM_TweensThroughSetters(benchmark::State& state) { RunTweens(state, true); }
BENCHMARK(BM_TweensThroughSetters);

void BM_BareLoop(benchmark::State& state) {
  std::vector<BareTween> tweens(kTweens);
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    tweens[static_cast<size_t>(i)] = {static_cast<float>(i % 7), 10.0f, 0.5f + static_cast<float>(i % 13) * 0.1f,
                                      0.0f, false};
  }
  for (auto _ : state) {
    for (size_t i = 0; i < tweens.size(); ++i) {
      BareTween& t = tweens[i];
      t.elapsed += kFrame;
      while (t.elapsed >= t.duration) {
        t.elapsed -= t.duration;
        t.backwards = !t.backwards;
      }
      const float pos = t.backwards ? t.duration - t.elapsed : t.elapsed;
      values[i] = t.from + (t.to - t.from) * BareOutQuad(pos / t.duration);
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BareLoop);


long long AllocationsPerFrame(bool throughSetters) {
  TweenWorld world(throughSetters);
  constexpr int kFrames = 100;
  const long long before = bench::AllocationCount();
  for (int i = 0; i < kFrames; ++i) world.system->Step(kFrame, kFrame);
  return (bench::AllocationCount() - before) / kFrames;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("allocations per frame (tweens): %lld\n", AllocationsPerFrame(false));
  std::printf("allocations per frame (tweens through setters): %lld\n", AllocationsPerFrame(true));
  reporter.PrintRatio("tweens/bare-loop", "BM_Tweens", "BM_BareLoop", 2);
  reporter.PrintRatio("tweens through setters/bare-loop (for information)", "BM_TweensThroughSetters", "BM_BareLoop");
  return 0;
}
