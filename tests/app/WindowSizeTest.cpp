// The --size option's text: what it takes and what it refuses.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/WindowSize.h"

namespace app {
namespace {

// A table of texts is run through ParseWindowSize, each paired with the size it must give or with
// nullopt where the whole text must be refused.
TEST(WindowSize, TakesWidthTimesHeightAndRefusesAnythingElse) {
  struct Case {
    std::string text;
    std::optional<glm::ivec2> size;
  };
  // The limits are tried from both sides: 64 and 8192 are taken, 63 and 8193 refused. 99999999999
  // does not fit in 32 bits and must be refused, not wrapped into some valid width.
  const Case cases[] = {
      {"444x960", glm::ivec2(444, 960)},   {"768X1024", glm::ivec2(768, 1024)}, {"2520x1080", glm::ivec2(2520, 1080)},
      {"64x8192", glm::ivec2(64, 8192)},   {"63x960", std::nullopt},            {"540x8193", std::nullopt},
      {"0x0", std::nullopt},               {"-540x960", std::nullopt},          {"540x-960", std::nullopt},
      {"+540x960", std::nullopt},          {"540x+960", std::nullopt},          {"540*960", std::nullopt},
      {"540x", std::nullopt},              {"x960", std::nullopt},              {"540x960x2", std::nullopt},
      {"540x960 ", std::nullopt},          {" 540x960", std::nullopt},          {"540.5x960", std::nullopt},
      {"99999999999x960", std::nullopt},   {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseWindowSize(c.text), c.size) << "'" << c.text << "'";
}

}  // namespace
}  // namespace app
