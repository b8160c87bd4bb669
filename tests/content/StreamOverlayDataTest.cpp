// The overlay's data file: viewers paired with their pictures, and files a designer broke.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/StreamOverlay.h"
#include "tests/support/TempPath.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a temporary asset folder holding the real overlay pictures but no overlay.json;
// the test supplies that file itself, by copying the shipped one or through Load. TL_ASSETS points
// there from SetUp to TearDown, so loads anywhere in a test body read from it.
class StreamOverlayData : public ::testing::Test {
 protected:
  void SetUp() override {
    assets = test_support::UniqueTempPath("tl_overlay_data");
    fs::remove_all(assets);
    fs::create_directories(assets);
    fs::copy(fs::path(TL_SOURCE_DIR) / "assets" / "overlay", assets / "overlay", fs::copy_options::recursive);
    setenv("TL_ASSETS", assets.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TL_ASSETS");
    fs::remove_all(assets);
  }
  // Opening the stream truncates the file, so each call replaces the previous case's text, and the
  // temporary closes before the load reads it.
  content::StreamOverlayData Load(const std::string& json, std::string* error) {
    std::ofstream(assets / "overlay.json") << json;
    return content::StreamOverlayData::Load("overlay.json", error);
  }
  fs::path assets;
};

TEST_F(StreamOverlayData, TheShippedFileHasEveryKindAndAPicturePerViewer) {
  fs::copy_file(fs::path(TL_SOURCE_DIR) / "assets" / "overlay.json", assets / "overlay.json");
  std::string error;
  const content::StreamOverlayData d = content::StreamOverlayData::Load("overlay.json", &error);
  EXPECT_EQ(error, "");
  EXPECT_GE(d.names.size(), 4u);
  // Names and pictures are parallel lists, so their sizes must match for a viewer's index to find
  // the right picture.
  ASSERT_EQ(d.pictures.size(), d.names.size());
  for (const auto& p : d.pictures) {
    // Must stop the test on null, because the next line dereferences the picture.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width(), 128);
  }
  EXPECT_FALSE(d.talk.empty());
  EXPECT_FALSE(d.perfect.empty());
  EXPECT_FALSE(d.bad.empty());
  EXPECT_NE(d.heart, nullptr);
  EXPECT_NE(d.laugh, nullptr);
}

TEST_F(StreamOverlayData, ABrokenFileIsSaidAndLeavesNothingToPost) {
  // Each case pairs a file's text with a fragment its error must contain, usually the path of the
  // faulty field. Indexes count from zero: in the "perfect" case the first entry has a text row
  // and passes, the second has none, so the error names perfect[1].text. Text cut short has no
  // field to blame, so the file's own name is expected.
  const struct {
    const char* json;
    const char* said;
  } cases[] = {
      {R"({"viewers": [{"name": "ada", "picture": "../../etc/passwd"}]})", "viewers[0].picture"},
      {R"({"viewers": [{"name": "ada", "picture": "/etc/passwd"}]})", "viewers[0].picture"},
      {R"({"viewers": [{"name": "ada", "picture": "overlay/missing.png"}]})", "missing.png"},
      {R"({"viewers": [{"picture": "overlay/avatar_0.png"}]})", "viewers[0].name"},
      {R"({"talk": "hello"})", "talk"},
      {R"({"talk": ["hi"],)", "overlay.json"},
      // Messages name rows of the text table: words written in the file would be English-only.
      {R"({"talk": ["hi"]})", "talk[0]"},
      {R"({"perfect": [{"text": 93}, {"says": "GG"}]})", "perfect[1].text"},
      {R"({"bad": [{"text": 0, "says": "noooo"}]})", "bad[0].text"},
  };
  // The error string is new on each pass, so a message left by one case cannot satisfy the next.
  for (const auto& c : cases) {
    std::string error;
    const content::StreamOverlayData d = Load(c.json, &error);
    EXPECT_NE(error.find(c.said), std::string::npos) << c.json << " said: " << error;
    // A refused file must not leave a half-read viewer behind, such as a name whose picture failed
    // to load.
    EXPECT_TRUE(d.names.empty()) << c.json;
    EXPECT_TRUE(d.pictures.empty()) << c.json;
  }
}

}  // namespace
