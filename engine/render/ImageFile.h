// Pictures to and from PNG files.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Image2D.h"

namespace engine {

/// Reads a PNG (or any format stb_image knows) into RGBA, flipped so row 0 is the bottom.
/// Null for a missing or broken file, with the reason in `error` (or on stderr when no
/// `error` is given). The image is named after the file.
std::unique_ptr<Image2D> LoadImage2D(const std::string& path, std::string* error = nullptr);

/// Writes an image (row 0 at the bottom) as a PNG with row 0 at the bottom of the picture.
/// False, with the reason, when the image is empty or the file cannot be written.
bool SaveImagePng(const Image2D& image, const std::string& path, std::string* error = nullptr);

}  // namespace engine
