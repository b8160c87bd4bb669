// The cost of the frame loop: behaviours' Update through Engine::Tick against bare virtual
// calls, and resuming waiting routines against std::function calls; plus heap allocations
// per frame in steady state, which should be none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/TimesReporter.h"

namespace {

using engine::Behaviour;
using engine::Engine;
using engine::GameObject;
using engine::Routine;

constexpr int kCount = 10000;
constexpr float kFrame = 1.0f / 60.0f;

class Spinner : public Behaviour {
 public:
  void Update() override { angle += 1.0f; }
  float angle = 0.0f;
};

/// 10,000 started behaviours on their own objects. The time scale is 0 so that no fixed
/// step ever comes into the measured frames: they time Start-less Update and LateUpdate only.
struct UpdateWorld {
  Engine engine;
  std::vector<Behaviour*> behaviours;
  UpdateWorld() {
    for (int i = 0; i < kCount; ++i) {
      behaviours.push_back(GameObject::Create("spinner")->AddComponent<Spinner>());
    }
    engine.Tick(kFrame);  // runs the Starts
    engine::Time::SetTimeScale(0.0f);
  }
};

Routine Waiting() {
  while (true) co_await engine::NextFrame{};
}

class Host : public Behaviour {};

/// 10,000 routines that wait for the next frame, on one owner.
struct RoutineWorld {
  Engine engine;
  RoutineWorld() {
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    for (int i = 0; i < kCount; ++i) host->StartCoroutine(Waiting());
    engine.Tick(kFrame);
    engine::Time::SetTimeScale(0.0f);
  }
};

void BM_TickUpdate(benchmark::State& state) {
  UpdateWorld world;
  for (auto _ : state) world.engine.Tick(kFrame);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TickUpdate)->Repetitions(5);

// The same virtual calls the frame makes on the same objects, Update then LateUpdate, with
// none of the engine's checks around them.
void BM_BareVirtualCalls(benchmark::State& state) {
  UpdateWorld world;
  for (auto _ : state) {
    for (Behaviour* b : world.behaviours) b->Update();
    for (Behaviour* b : world.behaviours) b->LateUpdate();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_BareVirtualCalls)->Repetitions(5);

void BM_TickRoutines(benchmark::State& state) {
  RoutineWorld world;
  for (auto _ : state) world.engine.Tick(kFrame);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TickRoutines)->Repetitions(5);

void BM_StdFunctionCalls(benchmark::State& state) {
  std::vector<int> counters(kCount, 0);
  std::vector<std::function<void()>> calls;
  for (int i = 0; i < kCount; ++i) calls.emplace_back([c = &counters[static_cast<size_t>(i)]] { ++*c; });
  for (auto _ : state) {
    for (auto& f : calls) f();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_StdFunctionCalls)->Repetitions(5);


template <class World>
long AllocationsPerFrame() {
  World world;
  for (int i = 0; i < 10; ++i) world.engine.Tick(kFrame);  // steady state
  constexpr int frames = 100;
  const long before = bench::AllocationCount();
  for (int i = 0; i < frames; ++i) world.engine.Tick(kFrame);
  return (bench::AllocationCount() - before) / frames;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("allocations per frame (update): %ld\n", AllocationsPerFrame<UpdateWorld>());
  std::printf("allocations per frame (routines): %ld\n", AllocationsPerFrame<RoutineWorld>());
  reporter.PrintRatio("update/bare-virtual", "BM_TickUpdate", "BM_BareVirtualCalls", 2);
  reporter.PrintRatio("routines/std-function", "BM_TickRoutines", "BM_StdFunctionCalls", 2);
  benchmark::Shutdown();
  return 0;
}
