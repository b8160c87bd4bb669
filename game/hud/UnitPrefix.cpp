/*
 * Shortens large counts for display. SetMetricPrefix picks a divisor by integer comparison, and
 * FormatTwoDecimals writes the quotient using integer arithmetic on its decimal digits.
 * SetNearLongOrder works on integers alone, with DecimalDigits giving the size of the number.
 */
#include "game/hud/UnitPrefix.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Tarnkit::Utils {

namespace {

// n may be at most 18; 10^19 does not fit in int64_t.
constexpr int64_t Pow10(int n) {
  int64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

}  // namespace

int UnitPrefix::DecimalDigits(int64_t value) {
  int digits = 1;
  for (int64_t v = value; v >= 10; v /= 10) ++digits;
  return digits;
}

std::string UnitPrefix::FormatTwoDecimals(float value) {
  if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  // Seven significant digits as a decimal mantissa and exponent: value = m × 10^(e - 6).
  // Rounding that decimal text (not the binary float) is what keeps 999.99 at 999.99.
  std::array<char, 32> buf{};
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<double>(value),
                                       std::chars_format::scientific, 6);
  (void)ec;  // 32 characters always hold "-d.dddddde+XXX"
  const std::string_view text(buf.data(), static_cast<size_t>(end - buf.data()));
  const bool negative = text.front() == '-';
  const size_t digitsAt = negative ? 1 : 0;
  int64_t mantissa = text[digitsAt] - '0';
  for (size_t i = digitsAt + 2; i < digitsAt + 8; ++i) mantissa = mantissa * 10 + (text[i] - '0');
  // Starts behind the 'e'. to_chars writes no terminator, so atoi relies on the zero-filled rest
  // of buf to stop.
  const int exponent = std::atoi(text.data() + digitsAt + 9);
  // Hundredths, rounded half away from zero: m × 10^(e - 4).
  const int shift = exponent - 4;
  int64_t hundredths;
  if (shift >= 0) {
    // The mantissa is below 10^7, so a shift of 11 stays under 10^18, while 12 could overflow.
    hundredths = shift > 11 ? INT64_MAX : mantissa * Pow10(shift);  // beyond 10^18: not a count we show
  } else if (-shift > 7) {
    // The unit is then at least 10^8, so the mantissa is less than half of it and rounds to 0.
    hundredths = 0;
  } else {
    const int64_t unit = Pow10(-shift);
    // Adding half a unit rounds to nearest: 999.99 has mantissa 9999900 and unit 100, which gives
    // 99999 hundredths.
    hundredths = (mantissa + unit / 2) / unit;
  }
  // The sign is dropped when the value rounds to zero, so -0.001 gives "0".
  std::string out = (negative && hundredths != 0) ? "-" : "";
  out += std::to_string(hundredths / 100);
  const int64_t cents = hundredths % 100;
  if (cents != 0) {
    out += '.';
    out += static_cast<char>('0' + cents / 10);
    // 50 hundredths give ".5" and 5 give ".05".
    if (cents % 10 != 0) out += static_cast<char>('0' + cents % 10);
  }
  return out;
}

std::string UnitPrefix::SetMetricPrefix(int64_t _value) {
  if (_value < 1000) return std::to_string(_value);
  const float x = static_cast<float>(_value);
  struct Range {
    int64_t below;
    float divisor;
    const char* suffix;
  };
  static constexpr Range kRanges[] = {
      {Pow10(6), 1e3f, "k"},   {Pow10(9), 1e6f, "M"},   {Pow10(12), 1e9f, "G"},
      {Pow10(15), 1e12f, "T"}, {Pow10(18), 1e15f, "P"},
  };
  for (const Range& r : kRanges) {
    // The range is chosen before rounding, so a quotient may round up to 1000 and keep its suffix.
    if (_value < r.below) return FormatTwoDecimals(x / r.divisor) + r.suffix;
  }
  return FormatTwoDecimals(x / 1e18f) + "E";
}

int64_t UnitPrefix::SetNearLongOrder(int64_t _value, bool _orderThree) {
  const int kept = _orderThree ? 3 : 2;
  // Values past this test have more digits than are kept, so the exponent below is at least 1.
  if (_value < Pow10(kept)) return _value;
  const int64_t unit = Pow10(DecimalDigits(_value) - kept);
  return _value - _value % unit;
}

}  // namespace Tarnkit::Utils
