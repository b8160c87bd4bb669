// Counts what the program takes from the heap: a benchmark program that lists
// bench/support/AllocationCounter.cpp among its sources has every global operator new
// (plain, array, nothrow, aligned) replaced by a counting one.
#pragma once

namespace bench {

/// Calls of operator new since the program started.
long long AllocationCount();
/// Bytes asked of operator new since the program started.
long long AllocatedBytes();

}  // namespace bench
