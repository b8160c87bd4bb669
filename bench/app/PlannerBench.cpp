// The bot's throw planner on the boards it planned from scratch in the twelve-level bot
// run, in the order met: the planner's own share of that run, in milliseconds per run.
// The boards of the largest searches (one gives up at the cap) are timed alone too.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "app/ThrowPlanner.h"
#include "tests/app/ThrowPlannerBoards.h"

namespace {

std::vector<app::PlannerBoard> Boards(int first, int count) {
  std::vector<app::PlannerBoard> boards;
  for (int i = first; i < first + count; ++i) boards.push_back(app::PlainCataloguePlans()[static_cast<size_t>(i)].Board());
  return boards;
}

// Each board is planned anew: no board is the one before it, nor on its plan (so they were met).
void PlanAll(benchmark::State& state, const std::vector<app::PlannerBoard>& boards) {
  int found = 0;
  for (auto _ : state) {
    for (const app::PlannerBoard& b : boards) {
      const std::optional<glm::ivec2> step = app::FirstThrow(b);
      benchmark::DoNotOptimize(step);
      found += step.has_value();
    }
  }
  state.counters["plans"] = static_cast<double>(boards.size());
  state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}

void BM_PlannerTwelveLevelRun(benchmark::State& state) { PlanAll(state, Boards(0, app::kTwelveLevelPlans)); }
BENCHMARK(BM_PlannerTwelveLevelRun)->Unit(benchmark::kMillisecond);

// The search that gives up at the cap and the one after it, which finds a plan: a single
// board again and again would be answered from the last plan.
void BM_PlannerCappedAndNext(benchmark::State& state) { PlanAll(state, Boards(2, 2)); }
BENCHMARK(BM_PlannerCappedAndNext)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
