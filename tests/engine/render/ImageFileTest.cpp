/*
 * Checks saving an image as PNG and loading it back, and the errors given for files that cannot be
 * read. Each test writes its files into a temporary directory, passes their paths to the image
 * functions and removes the files afterwards. Failures are judged by both the missing result and
 * the text left in the error string.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/render/ImageFile.h"
#include "tests/support/TempPath.h"

using namespace engine;

namespace {

// The file keeps its own name (an image is named after it) in a directory of this test's.
std::filesystem::path TempPath(const char* name) {
  const std::filesystem::path dir = test_support::UniqueTempPath("tl_images");
  std::filesystem::create_directories(dir);
  return dir / name;
}

TEST(ImageFileTest, PngRoundTripKeepsPixelsAndRowZeroAtTheBottom) {
  Image2D img(3, 2, 0x000000ffu);
  img.SetPixel(0, 0, 255, 0, 0, 255);    // bottom-left red
  img.SetPixel(2, 1, 0, 0, 255, 128);    // top-right half-transparent blue
  const auto path = TempPath("tl_image_roundtrip.png");
  std::string why;
  ASSERT_TRUE(SaveImagePng(img, path.string(), &why)) << why;
  auto back = LoadImage2D(path.string(), &why);
  // Removed before the assertions, because a failed ASSERT leaves the test at once; the image is
  // already in memory.
  std::filesystem::remove(path);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  EXPECT_EQ(back->pixels(), img.pixels());
  EXPECT_EQ(back->name, "tl_image_roundtrip");
}

TEST(ImageFileTest, MissingOrBrokenFilesGiveAClearErrorAndNoImage) {
  const auto broken = TempPath("tl_image_broken.png");
  {
    // The block closes the stream, so the bytes are written out before the load. They open with
    // the PNG signature, so the file has to be rejected for what follows it.
    std::ofstream f(broken, std::ios::binary);
    f << "\x89PNG\r\n\x1a\n this is not really a picture";
  }
  const auto empty = TempPath("tl_image_empty.png");
  std::ofstream(empty).close();
  struct Case {
    std::string path;
    std::string mentions;
  };
  const Case cases[] = {{"/no/such/picture.png", "no such file"},
                        {broken.string(), "cannot load image"},
                        {empty.string(), "cannot load image"},
                        {std::filesystem::temp_directory_path().string(), "no such file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Declared per case so that an earlier message cannot satisfy a later check.
    std::string why;
    EXPECT_EQ(LoadImage2D(c.path, &why), nullptr);
    EXPECT_NE(why.find(c.path), std::string::npos) << why;
    EXPECT_NE(why.find(c.mentions), std::string::npos) << why;
  }
  std::filesystem::remove(broken);
  std::filesystem::remove(empty);

  std::string why;
  EXPECT_FALSE(SaveImagePng(Image2D(), TempPath("tl_never.png").string(), &why));
  EXPECT_NE(why.find("empty"), std::string::npos) << why;
}

}  // namespace
