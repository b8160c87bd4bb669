// The web build's float conversions must give the native std::to_chars / std::from_chars
// results exactly: saves written in one build are read by the other.
#include "engine/platform/web/FloatChars.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string Native(float v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string Web(float v) {
  char buf[64];
  const auto r = engine::web::FloatToChars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

// Writes as the native library does, and reads its own text back to the same bits.
void ExpectSameAsNative(float v) {
  const std::string text = Web(v);
  ASSERT_EQ(text, Native(v)) << "bits " << std::bit_cast<uint32_t>(v);
  float back = 0.0f;
  const auto r = engine::web::FloatFromChars(text.data(), text.data() + text.size(), back);
  ASSERT_EQ(r.ec, std::errc()) << text;
  ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
  if (!std::isnan(v)) {
    ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(v)) << text;
  }
}

TEST(FloatChars, WritesLikeTheNativeLibrary) {
  using L = std::numeric_limits<float>;
  for (float v : {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.5f, 1.5f, 100.0f, 1e7f, 1e8f, 1e10f, 1.2345678e10f, 123456.79f,
                  0.001f, 0.0001f, 1e-5f, 3.4028235e38f, L::min(), L::denorm_min(), L::epsilon(), L::infinity(),
                  -L::infinity(), L::quiet_NaN(), 16777216.0f, 16777217.0f, 0.3f, 2.0f / 3.0f, 9.999999e-5f}) {
    ExpectSameAsNative(v);
  }
  // Random bit patterns cover every exponent; a fixed seed keeps failures reproducible.
  std::mt19937 gen(12345);
  for (int i = 0; i < 200000; ++i) ExpectSameAsNative(std::bit_cast<float>(static_cast<uint32_t>(gen())));
}

TEST(FloatChars, ReadsLikeTheNativeLibrary) {
  for (const char* text : {"0", "-0", "1", "-1.5", "1.", ".5", "-.5", "1e3", "1E3", "1e+3", "1e-3", "1e", "1e+",
                           "1.5e", "12abc", "+1", " 1", "", "-", ".", "e5", "inf", "-inf", "INF", "Infinity",
                           "infin", "nan", "NaN", "nan(123)", "nan(", "0x1p3", "1e39", "-1e39", "1e-50", "1e-45",
                           "1e-46", "3.4028235e38", "3.4028236e38", "3.5e38", "1.17549435e-38", "0e-999",
                           "0.000000000000000000000000000000000000000000000000001", "123456789012345678901234567890"}) {
    const std::string s = text;
    const char* end = s.data() + s.size();
    float native = 42.0f;
    float web = 42.0f;
    const auto n = std::from_chars(s.data(), end, native);
    const auto w = engine::web::FloatFromChars(s.data(), end, web);
    EXPECT_EQ(w.ec, n.ec) << '"' << s << '"';
    EXPECT_EQ(w.ptr - s.data(), n.ptr - s.data()) << '"' << s << '"';
    if (std::isnan(native)) {
      EXPECT_TRUE(std::isnan(web)) << s;
    } else {
      EXPECT_EQ(std::bit_cast<uint32_t>(web), std::bit_cast<uint32_t>(native)) << '"' << s << '"';
    }
  }
}

TEST(FloatChars, ReportsATooSmallBuffer) {
  char buf[4];
  const auto r = engine::web::FloatToChars(buf, buf + sizeof buf, 0.125f);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buf + sizeof buf);
}

}  // namespace
