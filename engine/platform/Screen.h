// The size of the drawing surface in pixels, set by the window (or the headless default).
#pragma once

namespace engine {

class Screen {
 public:
  static int width() { return _width; }
  static int height() { return _height; }
  static float dpi() { return _dpi; }
  static void SetSize(int width, int height) {
    _width = width > 0 ? width : 1;
    _height = height > 0 ? height : 1;
  }
  static void SetDpi(float dpi) { _dpi = dpi; }

 private:
  // Portrait 540 x 960, the default window, also for headless runs.
  static inline int _width = 540;
  static inline int _height = 960;
  static inline float _dpi = 96.0f;
};

}  // namespace engine
