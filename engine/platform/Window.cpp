/*
 * Brings up SDL video, a window and a GL context, then translates SDL's event queue into calls on
 * Input, Screen and Application. Open records what it acquires in Sdl step by step, and the
 * destructor releases whatever was recorded, so a failed Open cleans up the same way as a finished
 * one. PumpEvents drains the queue, using _finger to decide whether touch or mouse owns the
 * pointer and _quit to remember a close request. Present swaps the buffers and, for some windows,
 * waits for the GL to finish.
 */
#include "engine/platform/Window.h"

#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

namespace engine {

// Each field keeps its empty value until its step of Open succeeds, which tells the destructor
// what there is to undo.
struct Window::Sdl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool ownsVideo = false;
};

namespace {

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// SDL reads these attributes when the context is created, so they are set again for each attempt:
// ES 3.0 or core 3.3. On failure `out` is left null.
bool MakeContext(SDL_Window* w, bool es, SDL_GLContext& out) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  out = SDL_GL_CreateContext(w);
  return out != nullptr;
}

}  // namespace

bool Window::DisplayAvailable() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#else
  // A variable that is set but empty counts as unset.
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#endif
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  // Owned from the start, so every early return below runs the destructor. The constructor is
  // private, which rules out make_unique here.
  std::unique_ptr<Window> self(new Window());
  self->_sdl = std::make_unique<Sdl>();
  self->_offscreen = options.offscreen;
  self->_finishEachFrame = options.offscreen || options.finishEachFrame;
  // SDL picks its video driver during SDL_InitSubSystem, so this hint has to come first.
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Touches drive the pointer themselves; SDL's mouse copies of them would count twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Fail(error, std::string("cannot start SDL video: ") + SDL_GetError());
    return nullptr;
  }
  // Set only after a successful start, so that the destructor's quit matches exactly one init.
  self->_sdl->ownsVideo = true;
  // These must precede SDL_CreateWindow, as the window's pixel format is chosen from them.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width > 0 ? options.width : 540, options.height > 0 ? options.height : 960,
                                   flags);
  if (!w) {
    Fail(error, std::string("cannot open a window: ") + SDL_GetError());
    return nullptr;  // the destructor quits video
  }
  self->_sdl->window = w;
  SDL_GLContext ctx = nullptr;
  const bool firstEs = options.preferGles;
  bool es = firstEs;
  // The preferred kind is tried first, then the other one. If both fail, SDL_GetError below
  // describes the second attempt.
  if (!MakeContext(w, es, ctx)) {
    es = !firstEs;
    MakeContext(w, es, ctx);
  }
  self->_gles = es;
  if (!ctx) {
    Fail(error, std::string("cannot make an OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError());
    return nullptr;
  }
  self->_sdl->context = ctx;
  SDL_GL_MakeCurrent(w, ctx);
  // The swap interval applies to the current context, so this follows SDL_GL_MakeCurrent.
  SDL_GL_SetSwapInterval(options.vsync && !options.offscreen ? 1 : 0);
  // Screen holds the real drawable size before the caller gets the window.
  self->UpdateScreenSize();
  return self;
}

Window::~Window() {
  if (!_sdl) return;
  // Reverse order of creation: the context goes before its window, and both before the video
  // subsystem.
  if (_sdl->context) SDL_GL_DeleteContext(_sdl->context);
  if (_sdl->window) SDL_DestroyWindow(_sdl->window);
  if (_sdl->ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(_sdl->window, &w, &h);
  return {w, h};
}

std::string Window::glVersion() const {
  // glGetString gives null when no context is current, and a std::string must not be built from
  // null.
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::string(v ? v : "?") + " (" + (r ? r : "?") + ")";
}

void Window::UpdateScreenSize() {
  const glm::ivec2 d = drawableSize();
  // SetSize raises a zero side to 1, so Screen never reports an empty surface.
  Screen::SetSize(d.x, d.y);
  int ww = 0;
  int wh = 0;
  // A drawable 1080 pixels wide in a window 540 points wide gives 192 dpi. A width of zero keeps
  // the previous dpi.
  SDL_GetWindowSize(_sdl->window, &ww, &wh);
  // 96 dpi at one pixel per point; high-DPI screens scale it.
  if (ww > 0) Screen::SetDpi(96.0f * static_cast<float>(d.x) / static_cast<float>(ww));
}

// With a 540 x 960 window and a 1080 x 1920 drawable, both scales are 2, so the point (100, 200)
// becomes (200, 1920 - 400) = (200, 1520).
glm::vec2 Window::ToPixels(float x, float y) const {
  int ww = 0;
  int wh = 0;
  SDL_GetWindowSize(_sdl->window, &ww, &wh);
  const glm::ivec2 d = drawableSize();
  const float sx = ww > 0 ? static_cast<float>(d.x) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(d.y) / static_cast<float>(wh) : 1.0f;
  return {x * sx, static_cast<float>(d.y) - y * sy};
}

bool Window::PumpEvents() {
  SDL_Event e;
  // A quit event does not stop the loop; events queued behind it are still handled.
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING: _quit = true; break;
      // On phones the app may be killed at any time once it is in the background.
      case SDL_APP_WILLENTERBACKGROUND: Application::Raise(ApplicationEvent::WillEnterBackground); break;
      case SDL_APP_DIDENTERBACKGROUND: Application::Raise(ApplicationEvent::DidEnterBackground); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
          UpdateScreenSize();
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          _quit = true;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          Application::Raise(ApplicationEvent::FocusLost);
        } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          Application::Raise(ApplicationEvent::Minimized);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        // While a finger holds the pointer the mouse is ignored, so it cannot move or release what
        // the finger is driving.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && _finger < 0) {
          Input::QueuePointerDown(ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && _finger < 0) {
          Input::QueuePointerMove(ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && _finger < 0) {
          Input::QueuePointerUp(ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Touch positions come as fractions of the window.
        const glm::ivec2 d = drawableSize();
        // On a 1080 x 1920 drawable, a touch at (0.5, 0.25) becomes (540, 1440), as y is flipped
        // to point up.
        const glm::vec2 px(e.tfinger.x * static_cast<float>(d.x), (1.0f - e.tfinger.y) * static_cast<float>(d.y));
        const auto id = static_cast<long long>(e.tfinger.fingerId);
        // The first finger down claims the pointer and others are ignored. A second finger still
        // resting when the first lifts does not take over; a new touch must begin.
        if (e.type == SDL_FINGERDOWN && _finger < 0) {
          _finger = id;
          Input::QueuePointerDown(px);
        } else if (id == _finger && e.type == SDL_FINGERMOTION) {
          Input::QueuePointerMove(px);
        } else if (id == _finger && e.type == SDL_FINGERUP) {
          _finger = -1;
          Input::QueuePointerUp(px);
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // A held key sends repeated key-down events; dropping them leaves one queued down per
        // press.
        if (e.key.repeat) break;
        Key key = Key::Count;
        switch (e.key.keysym.sym) {
          case SDLK_ESCAPE:
          case SDLK_AC_BACK: key = Key::Escape; break;
          case SDLK_SPACE: key = Key::Space; break;
          case SDLK_RETURN: key = Key::Return; break;
          case SDLK_BACKQUOTE: key = Key::Backquote; break;
          default: break;
        }
        // Key::Count serves as "not mapped": a key missing from the switch above is dropped here.
        if (key == Key::Count) break;
        if (e.type == SDL_KEYDOWN) {
          Input::QueueKeyDown(key);
        } else {
          Input::QueueKeyUp(key);
        }
        break;
      }
      default: break;
    }
  }
  return !_quit;
}

void Window::Present() {
  SDL_GL_SwapWindow(_sdl->window);
  // Nothing paces an offscreen window (nor a timed page's back-to-back frames): without a
  // wait, a threaded software renderer queues frame after frame (and their memory) faster
  // than it draws them. (Letting one frame run behind a fence instead measured no faster.)
  if (_finishEachFrame) glFinish();
}

// glFinish in Present and glGetString in glVersion act on whichever context is current, so call
// this first if another one took over.
void Window::MakeCurrent() { SDL_GL_MakeCurrent(_sdl->window, _sdl->context); }

}  // namespace engine
