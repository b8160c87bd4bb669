// The console output of Google Benchmark, plus each benchmark's fastest time per iteration
// for the `ratio <what>: <value>` lines a benchmark program ends with. The fastest run is
// the one least disturbed by whatever else the shared machine runs.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class TimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const std::string& name = r.run_name.function_name;
      const double t = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);  // seconds
      auto it = _times.find(name);
      if (it == _times.end() || t < it->second) _times[name] = t;
    }
  }

  /// Prints `ratio <what>: <ours / base>` with `digits` decimals; nothing when either
  /// benchmark did not run (filtered out) or the base took no time.
  void PrintRatio(const char* what, const std::string& ours, const std::string& base, int digits = 3) const {
    const auto o = _times.find(ours);
    const auto b = _times.find(base);
    if (o == _times.end() || b == _times.end() || b->second <= 0.0) return;
    std::printf("ratio %s: %.*f\n", what, digits, o->second / b->second);
  }

  /// Prints `ratio <what>: <seconds / fastest time of ours>`: how many times faster than
  /// `seconds` (of simulated time, say) the benchmark ran; nothing when it did not run.
  void PrintSpeed(const char* what, const std::string& ours, double seconds, int digits = 1) const {
    const auto o = _times.find(ours);
    if (o == _times.end() || o->second <= 0.0) return;
    std::printf("ratio %s: %.*f\n", what, digits, seconds / o->second);
  }

 private:
  std::map<std::string, double> _times;  // seconds, by benchmark function name
};

}  // namespace bench
