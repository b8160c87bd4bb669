// The SDL window with its OpenGL context: opens it, pumps its events into Input and Screen,
// and shows each finished frame.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {

struct WindowOptions {
  std::string title = "Tile Legion";
  int width = 540;   ///< window size in screen points (portrait by default)
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  /// Draw into SDL's offscreen driver (EGL, no display server, nothing shown).
  bool offscreen = false;
  /// Wait for each frame's drawing to end before the next begins (an offscreen window always
  /// does): a frame's time then holds all of its drawing.
  bool finishEachFrame = false;
  /// Ask for OpenGL ES 3.0 first (as on phones and the web); desktop GL is the fallback.
  bool preferGles = false;
};

/// One per process. Mouse (left button) and the first touch both feed the primary pointer,
/// in drawable pixels with y up; Escape and the Android back button are Key::Escape.
class Window {
 public:
  /// Opens the window and makes its GL context (3.3 core, else ES 3.0) current. Null, with
  /// the reason, when SDL's video or a context is not available.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);
  /// True when a display server is there to open a window on: SDL_VIDEODRIVER is set, or
  /// DISPLAY / WAYLAND_DISPLAY is.
  static bool DisplayAvailable();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Handles pending events: queues pointer and key input, follows size changes (Screen),
  /// raises Application::events for focus loss, minimising and the background.
  /// False once the user or the system asked to close the window (then it stays false).
  bool PumpEvents();
  /// Shows the frame drawn since the last call.
  void Present();
  /// Makes this window's GL context the current one (after another window took it).
  void MakeCurrent();
  bool gles() const { return _gles; }  ///< the context is OpenGL ES

  bool quitRequested() const { return _quit; }
  glm::ivec2 drawableSize() const;  ///< pixels (larger than the window size on high-DPI)
  bool offscreen() const { return _offscreen; }
  /// The GL version string of the context, for logs.
  std::string glVersion() const;

 private:
  Window() = default;
  void UpdateScreenSize();
  glm::vec2 ToPixels(float x, float y) const;  // window points, y down -> pixels, y up

  struct Sdl;
  std::unique_ptr<Sdl> _sdl;
  bool _quit = false;
  bool _offscreen = false;
  bool _finishEachFrame = false;
  bool _gles = false;
  long long _finger = -1;  // the touch that drives the pointer; -1 when none
};

}  // namespace engine
