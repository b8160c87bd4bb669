// Counts that must never wrap: coins and level numbers that testers and rewards push
// around. Adding saturates at the type's end instead of overflowing.
#pragma once

#include <cstdint>
#include <limits>

namespace Tarnkit {

/// `total` + `change`, held within [0, int64 max]: a removal below zero gives 0, an
/// addition past the top gives the top.
inline int64_t AddCoinsSaturated(int64_t total, int64_t change) {
  int64_t sum = 0;
  if (__builtin_add_overflow(total, change, &sum)) {
    return change > 0 ? std::numeric_limits<int64_t>::max() : 0;
  }
  return sum < 0 ? 0 : sum;
}

/// The level after `level` (up) or before it (down), kept within [1, int max].
inline int StepLevelSaturated(int level, bool up) {
  if (up) return level >= std::numeric_limits<int>::max() ? level : (level < 1 ? 1 : level + 1);
  return level > 1 ? level - 1 : 1;
}

}  // namespace Tarnkit
