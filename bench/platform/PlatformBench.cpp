// Random and PlayerPrefs against the bare standard-library calls they stand in for.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "bench/support/TimesReporter.h"

namespace {

void BM_OurIntRange(benchmark::State& state) {
  engine::Random::InitState(1);
  for (auto _ : state) benchmark::DoNotOptimize(engine::Random::Range(0, 1000));
}
BENCHMARK(BM_OurIntRange);

void BM_BareIntRange(benchmark::State& state) {
  std::mt19937 engine(1);
  // uniform_int_distribution includes both ends, so 999 as the upper bound gives a thousand
  // values.
  std::uniform_int_distribution<int> range(0, 999);
  for (auto _ : state) benchmark::DoNotOptimize(range(engine));
}
BENCHMARK(BM_BareIntRange);

void BM_OurValue(benchmark::State& state) {
  engine::Random::InitState(1);
  for (auto _ : state) benchmark::DoNotOptimize(engine::Random::value());
}
BENCHMARK(BM_OurValue);

void BM_BareValue(benchmark::State& state) {
  std::mt19937 engine(1);
  std::uniform_real_distribution<float> value(0.0f, 1.0f);
  for (auto _ : state) benchmark::DoNotOptimize(value(engine));
}
BENCHMARK(BM_BareValue);

// Built on the first call and kept for the whole run. Both lookup benchmarks call it while filling
// their stores, so no key string is built inside a timed loop.
const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    for (int i = 0; i < 32; ++i) out.push_back("preference_key_" + std::to_string(i));
    return out;
  }();
  return keys;
}

void BM_OurGetInt(benchmark::State& state) {
  // Stores the 32 keys before timing starts, so the lookups below find a value and do not fall
  // back to -1.
  for (size_t i = 0; i < Keys().size(); ++i) engine::PlayerPrefs::SetInt(Keys()[i], static_cast<int>(i));
  size_t i = 0;
  // The mask wraps the index because there are 32 keys, a power of two: 31 stays 31, 32 becomes 0
  // and 33 becomes 1. Changing the key count means changing the mask here and in BM_BareMapFind.
  for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt(Keys()[i++ & 31], -1));
}
BENCHMARK(BM_OurGetInt);

void BM_BareMapFind(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  for (size_t i = 0; i < Keys().size(); ++i) map[Keys()[i]] = static_cast<int>(i);
  size_t i = 0;
  for (auto _ : state) {
    const auto it = map.find(Keys()[i++ & 31]);
    // Tests for a missing key with the same -1 default, so the baseline also pays for that branch.
    benchmark::DoNotOptimize(it == map.end() ? -1 : it->second);
  }
}
BENCHMARK(BM_BareMapFind);


}  // namespace

int main(int argc, char** argv) {
  // The prefs live in a scratch directory so the benchmark leaves the player's alone.
  char pattern[] = "/tmp/tl-bench-XXXXXX";
  // mkdtemp writes the final name into pattern itself, which is why the cleanup below can use it.
  // The directory is set before the benchmarks run, as they write preferences.
  if (mkdtemp(pattern)) engine::Application::SetDataDirectory(pattern);
  benchmark::Initialize(&argc, argv);
  bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The file goes first, since a directory can be removed only when empty.
  std::remove((std::string(pattern) + "/prefs.json").c_str());
  std::remove(pattern);

  // The names must match the registered function names; ours comes first and the baseline second.
  const std::pair<const char*, std::pair<const char*, const char*>> comparisons[] = {
      {"Random::Range(int) vs uniform_int_distribution", {"BM_OurIntRange", "BM_BareIntRange"}},
      {"Random::value vs uniform_real_distribution", {"BM_OurValue", "BM_BareValue"}},
      {"PlayerPrefs::GetInt vs unordered_map::find", {"BM_OurGetInt", "BM_BareMapFind"}},
  };
  for (const auto& [what, names] : comparisons) reporter.PrintRatio(what, names.first, names.second);
  return 0;
}
