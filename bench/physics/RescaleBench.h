// Bodies of one collider rescaled every step (a win's coins shrinking as they fly), through
// our layer and directly in Bullet; bench_physics runs them beside its falling boxes.
#pragma once

#include <benchmark/benchmark.h>

namespace bench {

void BM_OurLayerRescaled(benchmark::State& state);
void BM_RawBulletRescaled(benchmark::State& state);

}  // namespace bench
