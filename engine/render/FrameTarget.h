// The surface a frame is drawn into: a multisampled framebuffer resolved into the window's
// (or the offscreen surface's) own at the end, so edges are smooth on every back end.
#pragma once

#include <epoxy/gl.h>

namespace engine {

class FrameTarget {
 public:
  void Destroy();
  /// Binds a width x height target of `samples` (clamped to what the context offers). With
  /// `samples` <= 1, or when the context cannot make one, binds the window's framebuffer.
  /// The multisampled target's old content is declared dropped: the frame covers it all.
  void Begin(int width, int height, int samples);
  /// Resolves into the window's framebuffer and leaves that bound; the samples are dropped.
  void End();
  /// Samples per pixel of the current target; 1 when drawing straight into the window.
  int samples() const { return _fbo && _active ? _samples : 1; }

 private:
  bool Ensure(int width, int height, int samples);
  void DropContent();

  GLuint _fbo = 0, _color = 0, _depth = 0;
  int _width = 0, _height = 0, _samples = 0, _requested = 0;
  bool _active = false;
  bool _failed = false;  // this size and sample count cannot be made: draw straight
  bool _resolveChecked = false;  // this target's resolve went through once
  int _canInvalidate = -1;  // -1: not asked yet
};

}  // namespace engine
