// A picture in memory (RGBA, 8 bits a channel, rows bottom-up as GL reads them). Sprites,
// glyph atlases and generated textures are Image2Ds; the renderer uploads each once and
// again whenever its version grows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image2D {
 public:
  Image2D() : _id(NextId()) {}
  Image2D(int width, int height, uint32_t fillRgba = 0xffffffffu);

  int width() const { return _width; }
  int height() const { return _height; }
  /// Pixels, row 0 at the bottom, 4 bytes each (r, g, b, a).
  const std::vector<uint8_t>& pixels() const { return _pixels; }
  std::vector<uint8_t>& MutablePixels() {
    ++_version;
    return _pixels;
  }
  void Resize(int width, int height, uint32_t fillRgba = 0);
  void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  /// Marks the pixels changed (after writing through MutablePixels in several steps).
  void Touch() { ++_version; }

  uint64_t id() const { return _id; }          ///< unique for the process
  uint64_t version() const { return _version; }
  bool filterLinear = true;                     ///< false: nearest-neighbour sampling
  bool repeat = false;                          ///< wrap instead of clamping (tiling)
  std::string name;

 private:
  static uint64_t NextId() {
    static uint64_t next = 1;
    return next++;
  }
  uint64_t _id;
  uint64_t _version = 1;
  int _width = 0;
  int _height = 0;
  std::vector<uint8_t> _pixels;
};

inline Image2D::Image2D(int width, int height, uint32_t fillRgba) : _id(NextId()) {
  Resize(width, height, fillRgba);
}

inline void Image2D::Resize(int width, int height, uint32_t fillRgba) {
  _width = width;
  _height = height;
  _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  for (size_t i = 0; i < _pixels.size(); i += 4) {
    _pixels[i] = static_cast<uint8_t>(fillRgba >> 24);
    _pixels[i + 1] = static_cast<uint8_t>(fillRgba >> 16);
    _pixels[i + 2] = static_cast<uint8_t>(fillRgba >> 8);
    _pixels[i + 3] = static_cast<uint8_t>(fillRgba);
  }
  ++_version;
}

inline void Image2D::SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
  _pixels[i] = r;
  _pixels[i + 1] = g;
  _pixels[i + 2] = b;
  _pixels[i + 3] = a;
  ++_version;
}

}  // namespace engine
