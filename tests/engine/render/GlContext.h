// A hidden offscreen window whose GL context the drawing tests share, and a small engine.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"

namespace testing_render {

/// The process's offscreen window (made on first use), or null with the reason.
inline engine::Window* SharedWindow(std::string* why) {
  static std::string reason;
  static std::unique_ptr<engine::Window> window = [] {
    engine::WindowOptions o;
    o.offscreen = true;
    o.resizable = false;
    o.width = 64;
    o.height = 48;
    return engine::Window::Open(o, &reason);
  }();
  if (why) *why = reason;
  if (window) window->MakeCurrent();  // a test may have made its own context current
  return window.get();
}

/// An engine with a render system drawing into the shared offscreen context at 64 x 48.
/// Tests call GTEST_SKIP when `skipReason` is set.
struct RenderWorld {
  std::string skipReason;
  std::unique_ptr<engine::Engine> engine;
  engine::RenderSystem* render = nullptr;

  RenderWorld() {
    engine::Window* w = SharedWindow(&skipReason);
    if (!w) {
      skipReason = "no offscreen GL context: " + skipReason;
      return;
    }
    engine = std::make_unique<engine::Engine>();
    render = &engine->GetSubsystem<engine::RenderSystem>();
    std::string why;
    if (!render->AttachContext(&why)) skipReason = "GL context unusable: " + why;
  }

  /// Draws a frame and reads it back (row 0 at the bottom).
  engine::Image2D Frame() {
    render->Render();
    engine::Image2D img;
    EXPECT_TRUE(render->ReadPixels(img));
    return img;
  }
};

/// The RGBA of pixel (x, y), y up.
inline glm::ivec4 PixelAt(const engine::Image2D& img, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width()) + static_cast<size_t>(x)) * 4;
  const auto& p = img.pixels();
  return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

}  // namespace testing_render
