#include "engine/render/FrameTarget.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void FrameTarget::Destroy() {
  if (_fbo) glDeleteFramebuffers(1, &_fbo);
  if (_color) glDeleteRenderbuffers(1, &_color);
  if (_depth) glDeleteRenderbuffers(1, &_depth);
  _fbo = _color = _depth = 0;
  _width = _height = _samples = _requested = 0;
  _active = _failed = _resolveChecked = false;
}

bool FrameTarget::Ensure(int width, int height, int samples) {
  if (_width == width && _height == height && _requested == samples) return !_failed;
  _width = width;
  _height = height;
  _requested = samples;
  _failed = false;
  _resolveChecked = false;
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  _samples = std::min(samples, static_cast<int>(most));
  if (_samples <= 1 || width <= 0 || height <= 0) {
    _failed = true;
    return false;
  }
  // A resolve must match the window's colour format (GL ES insists), and cannot go into a
  // window that is multisampled itself.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint windowSamples = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &windowSamples);
  GLint alphaBits = 8;
#ifdef GL_BACK_LEFT
  const GLenum windowColour = epoxy_is_desktop_gl() ? GL_BACK_LEFT : GL_BACK;
#else
  const GLenum windowColour = GL_BACK;  // GL ES headers (the browser build) name no BACK_LEFT
#endif
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, windowColour, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
  while (glGetError() != GL_NO_ERROR) {
  }
  if (windowSamples > 0) {
    _failed = true;
    return false;
  }
  if (!_fbo) {
    glGenFramebuffers(1, &_fbo);
    glGenRenderbuffers(1, &_color);
    glGenRenderbuffers(1, &_depth);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, _color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, _depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    std::fprintf(stderr, "no multisampling: a %d-sample %dx%d target is not supported here\n", _samples, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _failed = true;
    return false;
  }
  return true;
}

// Telling the driver a target's content is not needed lets a tiled or Vulkan-backed one
// (the browser's ANGLE) neither load the last frame's samples nor keep the ones just resolved.
void FrameTarget::DropContent() {
  if (_canInvalidate < 0) {
    _canInvalidate = !epoxy_is_desktop_gl() || epoxy_gl_version() >= 43 ? 1 : 0;
  }
  if (!_canInvalidate) return;
  const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
  glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, attachments);
}

void FrameTarget::Begin(int width, int height, int samples) {
  _active = samples > 1 && Ensure(width, height, samples);
  glBindFramebuffer(GL_FRAMEBUFFER, _active ? _fbo : 0);
  if (_active) DropContent();
}

void FrameTarget::End() {
  if (_active) {
    glDisable(GL_SCISSOR_TEST);  // the blit is scissored too
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Asked only of a new target's first resolve: in a browser glGetError waits for the GPU
    // process to catch up, which costs WebGL more than the whole frame's drawing.
    if (!_resolveChecked && glGetError() != GL_NO_ERROR) {
      // Said once; from the next frame on the frame goes straight into the window.
      std::fprintf(stderr, "no multisampling: the window refuses the resolve of a %d-sample frame\n", _samples);
      _failed = true;
      _active = false;
    }
    _resolveChecked = true;
    if (_active) {
      glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
      DropContent();
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
