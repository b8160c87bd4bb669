// Counter arithmetic that stops at the type's limits instead of wrapping: the player's coin
// total and the saved level number only ever grow by play, and a wrap would turn a huge
// total into a negative one.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

namespace Tarnkit {

/// a + b, or the type's maximum (minimum) when the sum would pass it.
template <class Int>
constexpr Int SaturatingAdd(Int a, Int b) {
  static_assert(std::is_integral_v<Int> && std::is_signed_v<Int>);
  Int sum{};
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

/// a - b, saturating as SaturatingAdd does.
template <class Int>
constexpr Int SaturatingSub(Int a, Int b) {
  static_assert(std::is_integral_v<Int> && std::is_signed_v<Int>);
  Int difference{};
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

/// A coin total after `change`, held within [0, int64 max]: a removal below zero gives 0,
/// an addition past the top gives the top.
inline int64_t AddCoinsSaturated(int64_t total, int64_t change) {
  const int64_t sum = SaturatingAdd(total, change);
  return sum < 0 ? 0 : sum;
}

/// The level after `level` (up) or before it (down), kept within [1, int max].
inline int StepLevelSaturated(int level, bool up) {
  if (level < 1) return 1;
  return up ? SaturatingAdd(level, 1) : (level > 1 ? level - 1 : 1);
}

}  // namespace Tarnkit
