// The web build's float conversions (shortest floats; doubles in a format and precision) must
// give the native std::to_chars / std::from_chars results exactly: saves written in one
// build are read by the other, and numbers on screen read the same.
#include "engine/platform/web/FloatChars.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Without a format or precision, std::to_chars writes the shortest text that reads back to the
// same float. It adds no terminating null, so the string is cut at r.ptr.
std::string Native(float v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string Web(float v) {
  char buf[64];
  const auto r = engine::web::FloatToChars(buf, buf + sizeof buf, v);
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot
  // stand in a function that returns a string.
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

// Writes as the native library does, and reads its own text back to the same bits.
void ExpectSameAsNative(float v) {
  // The ASSERTs below end only this helper. The calling loop goes on with its next value, so one
  // run can report several mismatches.
  const std::string text = Web(v);
  ASSERT_EQ(text, Native(v)) << "bits " << std::bit_cast<uint32_t>(v);
  float back = 0.0f;
  const auto r = engine::web::FloatFromChars(text.data(), text.data() + text.size(), back);
  ASSERT_EQ(r.ec, std::errc()) << text;
  ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
  // The text of a NaN does not carry its payload, so only other values must come back with the
  // same bits. Comparing bits also tells -0 from 0, which == would not.
  if (!std::isnan(v)) {
    ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(v)) << text;
  }
}

TEST(FloatChars, WritesLikeTheNativeLibrary) {
  using L = std::numeric_limits<float>;
  // The list holds the ends of the range and both sides of the change of notation: 0.001 ties with
  // 1e-03 at five characters and stays plain, while 0.0001 is longer than 1e-04 and gets the
  // exponent. 16777217 has no float of its own and rounds to 16777216.
  for (float v : {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.5f, 1.5f, 100.0f, 1e7f, 1e8f, 1e10f, 1.2345678e10f, 123456.79f,
                  0.001f, 0.0001f, 1e-5f, 3.4028235e38f, L::min(), L::denorm_min(), L::epsilon(), L::infinity(),
                  -L::infinity(), L::quiet_NaN(), 16777216.0f, 16777217.0f, 0.3f, 2.0f / 3.0f, 9.999999e-5f}) {
    ExpectSameAsNative(v);
  }
  // Random bit patterns cover every exponent; a fixed seed keeps failures reproducible.
  std::mt19937 gen(12345);
  // Each 32-bit draw is taken as the bits of a float, so about one in 256 is an infinity or a NaN,
  // which is why the helper must cope with both.
  for (int i = 0; i < 200000; ++i) ExpectSameAsNative(std::bit_cast<float>(static_cast<uint32_t>(gen())));
}

TEST(FloatChars, ReadsLikeTheNativeLibrary) {
  // Malformed and cut-off texts matter as much as good ones. "1e" reads as 1 and stops before the
  // e, "0x1p3" reads as 0 and stops before the x, and a leading plus or space is no number at all.
  for (const char* text : {"0", "-0", "1", "-1.5", "1.", ".5", "-.5", "1e3", "1E3", "1e+3", "1e-3", "1e", "1e+",
                           "1.5e", "12abc", "+1", " 1", "", "-", ".", "e5", "inf", "-inf", "INF", "Infinity",
                           "infin", "nan", "NaN", "nan(123)", "nan(", "0x1p3", "1e39", "-1e39", "1e-50", "1e-45",
                           "1e-46", "3.4028235e38", "3.4028236e38", "3.5e38", "1.17549435e-38", "0e-999",
                           "0.000000000000000000000000000000000000000000000000001", "123456789012345678901234567890"}) {
    const std::string s = text;
    const char* end = s.data() + s.size();
    // Both results start from the same value, so an output left untouched on failure compares
    // equal, and one written on just one side shows up.
    float native = 42.0f;
    float web = 42.0f;
    const auto n = std::from_chars(s.data(), end, native);
    const auto w = engine::web::FloatFromChars(s.data(), end, web);
    EXPECT_EQ(w.ec, n.ec) << '"' << s << '"';
    // The offsets show how much text was used. They are compared on failures too, since a caller
    // may go on parsing from there.
    EXPECT_EQ(w.ptr - s.data(), n.ptr - s.data()) << '"' << s << '"';
    if (std::isnan(native)) {
      EXPECT_TRUE(std::isnan(web)) << s;
    } else {
      EXPECT_EQ(std::bit_cast<uint32_t>(web), std::bit_cast<uint32_t>(native)) << '"' << s << '"';
    }
  }
}

// 0.125 needs five characters and the buffer has four. As with std::to_chars, the pointer must
// then be the end of the buffer.
TEST(FloatChars, ReportsATooSmallBuffer) {
  char buf[4];
  const auto r = engine::web::FloatToChars(buf, buf + sizeof buf, 0.125f);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buf + sizeof buf);
}

}  // namespace

namespace {

std::string NativeFormatted(double v, std::chars_format fmt, int precision) {
  // The longest text asked for here is about 700 characters, from the general format at precision
  // 700, so 1000 leaves room to spare.
  std::string buf(1000, '\0');
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, fmt, precision);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf.data(), r.ptr);
}

// Writes into a buffer of exactly `room` characters; nullopt when it reports no room.
std::optional<std::string> WebFormatted(double v, std::chars_format fmt, int precision, size_t room) {
  // The vector has no spare bytes behind the text. One-character results such as "2" are also
  // tried with a room of 0, an empty range whose two ends are equal.
  std::vector<char> buf(room);
  char* last = buf.data() + buf.size();
  const auto r = engine::web::DoubleToChars(buf.data(), last, v, fmt, precision);
  // Lack of room is an answer the callers check for, not a failure of the helper. Any other error
  // fails below.
  if (r.ec == std::errc::value_too_large) {
    EXPECT_EQ(r.ptr, last);
    return std::nullopt;
  }
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf.data(), r.ptr);
}

constexpr auto kFixed = std::chars_format::fixed;
constexpr auto kScientific = std::chars_format::scientific;
constexpr auto kGeneral = std::chars_format::general;
constexpr auto kHex = std::chars_format::hex;

TEST(DoubleChars, FormatsWithAPrecisionLikeTheNativeLibrary) {
  using L = std::numeric_limits<double>;
  // Expected texts are written out so that the native library is checked as well, which tells
  // which side differs. For the general format, 0.0001234 has exponent -4 and stays plain,
  // 0.00001234 has -5 and gets an exponent, and so does 123456789, whose exponent 8 is not below
  // the precision 6.
  const struct {
    double value;
    std::chars_format fmt;
    int precision;
    const char* expected;
  } cases[] = {
      {1.5, kFixed, 2, "1.50"},
      {2.5, kFixed, 0, "2"},  // halves round to even
      {-1.5, kFixed, 0, "-2"},
      {0.0, kFixed, 3, "0.000"},
      {-0.0, kScientific, 2, "-0.00e+00"},
      {0.1, kFixed, 20, "0.10000000000000000555"},
      {1e22, kFixed, 0, "10000000000000000000000"},
      {123456.789, kScientific, 3, "1.235e+05"},
      {-1e-10, kScientific, 6, "-1.000000e-10"},
      {1e300, kScientific, 0, "1e+300"},
      {L::max(), kScientific, 16, "1.7976931348623157e+308"},
      {L::denorm_min(), kScientific, 3, "4.941e-324"},
      {0.0001234, kGeneral, 3, "0.000123"},
      {0.00001234, kGeneral, 3, "1.23e-05"},
      {123456789.0, kGeneral, 6, "1.23457e+08"},
      {100.0, kGeneral, 6, "100"},
      {1.0, kGeneral, 0, "1"},  // precision 0 means 1 significant digit
      {-1234.5, kGeneral, -1, "-1234.5"},  // a negative precision is the default, 6
      {1.0 / 3.0, kFixed, -1, "0.333333"},
      {3.0, kHex, 2, "1.80p+1"},
      {1.0, kHex, 0, "1p+0"},
      {-0.75, kHex, 3, "-1.800p-1"},
      {L::infinity(), kFixed, 2, "inf"},
      {-L::infinity(), kScientific, 2, "-inf"},
      {L::quiet_NaN(), kGeneral, 2, "nan"},
  };
  for (const auto& c : cases) {
    const std::string native = NativeFormatted(c.value, c.fmt, c.precision);
    EXPECT_EQ(native, c.expected) << "native library, precision " << c.precision;
    const std::string text = c.expected;
    // Exactly the room it needs is enough; one character less is reported, not cut short.
    EXPECT_EQ(WebFormatted(c.value, c.fmt, c.precision, text.size()), text) << "precision " << c.precision;
    // The last character is taken away, so a conversion that checks its room only roughly, or
    // drops a digit to fit, is caught here.
    EXPECT_EQ(WebFormatted(c.value, c.fmt, c.precision, text.size() - 1), std::nullopt) << text;
  }
}

TEST(DoubleChars, LongTextsFitWheneverTheBufferHoldsThem) {
  using L = std::numeric_limits<double>;
  // Each text is longer than 300 characters, so a conversion through a small fixed buffer would
  // fail although the caller's buffer is large enough.
  const struct {
    double value;
    std::chars_format fmt;
    int precision;
  } cases[] = {
      {1e300, kFixed, 2},          // 301 digits before the point
      {L::max(), kFixed, 0},       // 309 digits
      {-L::max(), kFixed, 100},    // past 400 characters
      {L::denorm_min(), kScientific, 600},
      {L::min(), kGeneral, 700},
      {1.0 / 3.0, kFixed, 500},
  };
  for (const auto& c : cases) {
    const std::string native = NativeFormatted(c.value, c.fmt, c.precision);
    EXPECT_EQ(WebFormatted(c.value, c.fmt, c.precision, 1000), native) << native.size() << " characters";
    // With one character too few the same long text must be refused, so the limit is the caller's
    // buffer and not the length of the text.
    EXPECT_EQ(WebFormatted(c.value, c.fmt, c.precision, native.size() - 1), std::nullopt) << native.size();
  }
}

TEST(DoubleChars, MatchesTheNativeLibraryOnRandomValues) {
  std::mt19937_64 gen(2024);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::bit_cast<double>(static_cast<uint64_t>(gen()));
    // The remainder is 0 to 24, so the precision runs from -1, which stands for the default, to
    // 23.
    const int precision = static_cast<int>(gen() % 25) - 1;
    for (const auto fmt : {kFixed, kScientific, kGeneral, kHex}) {
      ASSERT_EQ(WebFormatted(v, fmt, precision, 1000), NativeFormatted(v, fmt, precision))
          << "bits " << std::bit_cast<uint64_t>(v) << " precision " << precision;
    }
  }
}

}  // namespace
