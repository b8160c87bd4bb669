/*
 * Loads and saves pictures through stb, turning the row order over both ways because files start
 * at the top row and Image2D at the bottom. Failures from either function go through Fail, which
 * fills the caller's `error` or prints the reason.
 */
#include "engine/render/ImageFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

namespace {
// Returns false so that a bool function can report and leave in one statement.
bool Fail(std::string* error, const std::string& why) {
  if (error) {
    *error = why;
  } else {
    std::fprintf(stderr, "%s\n", why.c_str());
  }
  return false;
}
}  // namespace

std::unique_ptr<Image2D> LoadImage2D(const std::string& path, std::string* error) {
  std::error_code ec;
  // The error_code overload does not throw; a folder or an unreachable path also counts as no
  // file.
  if (!std::filesystem::is_regular_file(path, ec)) {
    Fail(error, "cannot load image '" + path + "': no such file");
    return nullptr;
  }
  int w = 0;
  int h = 0;
  int channels = 0;
  // The last argument asks for 4 channels whatever the file holds, so the row size below fits;
  // `channels` gets the file's own count and is not used.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    const char* reason = stbi_failure_reason();
    Fail(error, "cannot load image '" + path + "': " + (reason ? reason : "unreadable") + " (not a valid picture?)");
    return nullptr;
  }
  auto image = std::make_unique<Image2D>(w, h, 0u);
  std::vector<uint8_t>& px = image->MutablePixels();
  const size_t row = static_cast<size_t>(w) * 4;
  // With h = 3, file row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
  for (int y = 0; y < h; ++y) {
    // File rows run top-down; ours bottom-up.
    std::memcpy(px.data() + static_cast<size_t>(h - 1 - y) * row, data + static_cast<size_t>(y) * row, row);
  }
  stbi_image_free(data);
  // The stem drops folder and extension: "art/grass.png" gives "grass".
  image->name = std::filesystem::path(path).stem().string();
  return image;
}

bool SaveImagePng(const Image2D& image, const std::string& path, std::string* error) {
  const int w = image.width();
  const int h = image.height();
  if (w <= 0 || h <= 0 || image.pixels().size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
    return Fail(error, "cannot write '" + path + "': the image is empty");
  }
  const size_t row = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> topDown(row * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    std::memcpy(topDown.data() + static_cast<size_t>(y) * row, image.pixels().data() + static_cast<size_t>(h - 1 - y) * row,
                row);
  }
  if (!stbi_write_png(path.c_str(), w, h, 4, topDown.data(), static_cast<int>(row))) {
    return Fail(error, "cannot write '" + path + "': the file could not be created");
  }
  return true;
}

}  // namespace engine
