// Float <-> text as std::to_chars / std::from_chars do it (shortest text that reads back to
// the same float; plain decimal or exponent form, whichever is shorter), and doubles in a
// given format and precision, for standard libraries that lack the floating-point overloads
// (Emscripten 3.1.6's libc++). Built on printf and strtof, with '.' whatever the locale.
// Header-only: the web build's <charconv> wraps these; the native tests compare them with
// the native std::to_chars / std::from_chars.
#pragma once

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine::web {

namespace detail {

inline std::to_chars_result CopyOut(char* first, char* last, const std::string& text) {
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool StartsWithNoCase(const char* p, const char* last, const char* word) {
  for (; *word; ++p, ++word) {
    if (p == last || (*p | 0x20) != *word) return false;
  }
  return true;
}

}  // namespace detail

inline std::to_chars_result FloatToChars(char* first, char* last, float value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return detail::CopyOut(first, last, sign + "nan");
  if (std::isinf(value)) return detail::CopyOut(first, last, sign + "inf");
  if (value == 0.0f) return detail::CopyOut(first, last, sign + "0");
  // The fewest significant digits that read back to the same float (at most 9 for a float).
  char buf[64];
  for (int precision = 0; precision < 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision, static_cast<double>(std::fabs(value)));
    if (std::strtof(buf, nullptr) == std::fabs(value)) break;
  }
  // buf is "d.ddde±XX": split it into the digits and the decimal exponent.
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());

  std::string scientific = digits.substr(0, 1);
  if (count > 1) scientific += "." + digits.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += exp;

  std::string fixed;
  if (exponent >= count - 1) {
    // A whole number: its exact value, as the native libraries print it.
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(std::fabs(value)));
    fixed = buf;
  } else if (exponent >= 0) {
    fixed = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
  } else {
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  return detail::CopyOut(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

/// std::to_chars(first, last, value, fmt, precision): printf's digits for the format ("%.*e",
/// "%.*f", "%.*g", or "%.*a" without its "0x"), a negative precision meaning printf's default,
/// and '.' for the point whatever the process locale (to_chars never follows it).
inline std::to_chars_result DoubleToChars(char* first, char* last, double value, std::chars_format fmt, int precision) {
  const char* pattern = fmt == std::chars_format::scientific ? "%.*e"
                        : fmt == std::chars_format::fixed    ? "%.*f"
                        : fmt == std::chars_format::hex      ? "%.*a"
                                                             : "%.*g";
  // Measured first: a fixed-format 1e300 alone takes 301 characters before its point.
  const int n = std::snprintf(nullptr, 0, pattern, precision, value);
  if (n < 0) return {last, std::errc::value_too_large};
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), pattern, precision, value);
  text.resize(static_cast<size_t>(n));
  const std::string point = std::localeconv()->decimal_point;
  if (point != "." && !point.empty()) {
    const size_t at = text.find(point);
    if (at != std::string::npos) text.replace(at, point.size(), ".");
  }
  if (fmt == std::chars_format::hex) {
    const size_t at = text.find("0x");
    if (at != std::string::npos) text.erase(at, 2);
  }
  return detail::CopyOut(first, last, text);
}

/// Accepts what std::from_chars does for the general format: an optional '-', then digits
/// with an optional point and exponent, or "inf", "infinity", "nan", "nan(...)" in any case;
/// no leading spaces, '+' or hex. Out of range (past the largest float, or a nonzero value
/// below the smallest): result_out_of_range and `value` is left alone.
inline std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (detail::StartsWithNoCase(p, last, "inf")) {
    p += detail::StartsWithNoCase(p, last, "infinity") ? 8 : 3;
    value = negative ? -INFINITY : INFINITY;
    return {p, std::errc()};
  }
  if (detail::StartsWithNoCase(p, last, "nan")) {
    p += 3;
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (detail::IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    value = negative ? -NAN : NAN;
    return {p, std::errc()};
  }
  bool nonzero = false;
  int mantissaDigits = 0;
  for (; p != last && detail::IsDigit(*p); ++p, ++mantissaDigits) nonzero = nonzero || *p != '0';
  if (p != last && *p == '.') {
    for (++p; p != last && detail::IsDigit(*p); ++p, ++mantissaDigits) nonzero = nonzero || *p != '0';
  }
  if (mantissaDigits == 0) return {first, std::errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && detail::IsDigit(*q)) {
      while (q != last && detail::IsDigit(*q)) ++q;
      p = q;
    }
  }
  const std::string text(first, p);
  const float parsed = std::strtof(text.c_str(), nullptr);
  if (std::isinf(parsed) || (parsed == 0.0f && nonzero)) return {p, std::errc::result_out_of_range};
  value = parsed;
  return {p, std::errc()};
}

}  // namespace engine::web
