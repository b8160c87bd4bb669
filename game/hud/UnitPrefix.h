// Large counts for the screen: a metric suffix ("12.35M") and rounding down to the leading
// digits. Both are independent of the process locale: a player whose phone writes decimal
// commas still reads "1.5k".
#pragma once

#include <cstdint>
#include <string>

namespace Tarnkit::Utils {

class UnitPrefix {
 public:
  /// Below 1000 (negatives included) the plain number; otherwise the value as a float
  /// divided (in float) by 10^3 … 10^18, written with at most two decimals ("0.##": the
  /// float taken to 7 significant digits, then rounded half away from zero) and the suffix
  /// k, M, G, T, P or E. 999999 gives "1000k".
  static std::string SetMetricPrefix(int64_t _value);
  /// Rounds towards zero to the two leading digits (three with `_orderThree`); values below
  /// 100 (1000), negatives included, come back unchanged. 1234 -> 1200 (1230).
  static int64_t SetNearLongOrder(int64_t _value, bool _orderThree);

  /// The number of decimal digits of a non-negative value (1 for 0), counted in integers.
  static int DecimalDigits(int64_t value);
  /// `value` with the "0.##" pattern of the invariant culture: its 7 significant digits,
  /// rounded half away from zero to two decimals, trailing zeros and the point dropped.
  static std::string FormatTwoDecimals(float value);
};

}  // namespace Tarnkit::Utils
