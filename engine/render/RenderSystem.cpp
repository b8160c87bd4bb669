// The frame: shadow map, then per camera clear (or gradient), opaque batches, transparent
// ones back to front, effects, into a multisampled target; its resolve, then the overlay.
// The pieces live in GpuCache, MeshBatch, ShadowMap, SpriteBatch, FrameTarget.
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameTarget.h"
#include "engine/render/GpuCache.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBatch.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/SpriteBatch.h"

namespace engine {

namespace {

constexpr const char* kDesktopPrefix = "#version 330 core\n";
constexpr const char* kEsPrefix = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// The camera's pixels on a width x height surface: x, y, width, height.
glm::ivec4 ViewportOf(const Camera& cam, int width, int height) {
  return {static_cast<int>(std::lround(cam.rect.x * static_cast<float>(width))),
          static_cast<int>(std::lround(cam.rect.y * static_cast<float>(height))), cam.pixelWidth(), cam.pixelHeight()};
}

// Whether the camera's clear fills every pixel of the surface, colour and depth.
bool CoversSurface(const Camera& cam, int width, int height) {
  if (cam.clearFlags != CameraClearFlags::SolidColor && cam.clearFlags != CameraClearFlags::Gradient) return false;
  const glm::ivec4 v = ViewportOf(cam, width, height);
  return v.x <= 0 && v.y <= 0 && v.x + v.z >= width && v.y + v.w >= height;
}

}  // namespace

// GPU state, alive only while a context is attached.
struct RenderSystem::Gpu {
  GpuCache cache;
  MeshBatch meshes{cache};
  SpriteBatch sprites{cache};
  ShadowMap shadows;
  FrameTarget target;
  int frame = 0;

  void Create(const std::string& prefix) {
    cache.Create();
    meshes.Create(prefix);
    sprites.Create(prefix);
    shadows.Create(prefix);
  }
  void Destroy() {
    target.Destroy();
    shadows.Destroy();
    sprites.Destroy();
    meshes.Destroy();
    cache.Destroy();
  }

  // One camera's view: clear, opaque, transparent back to front, effects. Returns calls.
  int DrawCamera(Camera& cam, int width, int height, FrameLighting& lighting) {
    int calls = 0;
    const glm::ivec4 v = ViewportOf(cam, width, height);
    glViewport(v.x, v.y, v.z, v.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, v.y, v.z, v.w);
    glDepthMask(GL_TRUE);
    if (cam.clearFlags == CameraClearFlags::SolidColor) {
      const glm::vec4 bg = cam.backgroundColor;
      glClearColor(bg.r, bg.g, bg.b, bg.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == CameraClearFlags::Gradient) {
      // The gradient is drawn unblended over the whole rect: clearing the colour first
      // would only write every sample twice (a software renderer's cost).
      glClear(GL_DEPTH_BUFFER_BIT);
      calls += sprites.DrawGradient(cam.backgroundColor, cam.backgroundBottomColor);
    } else if (cam.clearFlags == CameraClearFlags::Depth) {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    lighting.viewProj = cam.viewProjectionMatrix();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lighting.shadowTexture);
    calls += meshes.Draw(meshes.opaque(), cam.cullingMask, lighting);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    std::vector<DrawItem>& transparent = meshes.transparent();
    if (!transparent.empty()) {
      const glm::vec3 camPos = cam.transform()->position();
      const glm::vec3 fwd = cam.transform()->forward();
      for (DrawItem& it : transparent) it.depth = glm::dot(it.transform->position() - camPos, fwd);
      std::stable_sort(transparent.begin(), transparent.end(),
                       [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
      calls += meshes.Draw(transparent, cam.cullingMask, lighting);
    }
    glDisable(GL_CULL_FACE);
    calls += sprites.DrawEffects(cam, lighting.viewProj);
    glDepthMask(GL_TRUE);
    return calls;
  }
};

RenderSystem::RenderSystem(Engine&) {}

RenderSystem::~RenderSystem() { DetachContext(); }

bool RenderSystem::hasContext() const { return _gpu != nullptr; }

bool RenderSystem::AttachContext(std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (_gpu) return true;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) return fail("no OpenGL context is current");
  const bool desktop = epoxy_is_desktop_gl();
  const int v = epoxy_gl_version();
  if ((desktop && v < 33) || (!desktop && v < 30)) {
    return fail(std::string("OpenGL 3.3 or OpenGL ES 3.0 is needed, this context has ") + version);
  }
  _gpu = std::make_unique<Gpu>();
  _gpu->Create(desktop ? kDesktopPrefix : kEsPrefix);
  return true;
}

void RenderSystem::DetachContext() {
  if (!_gpu) return;
  _gpu->Destroy();
  _gpu.reset();
}

int RenderSystem::activeMsaaSamples() const { return _gpu ? _gpu->target.samples() : 0; }

int RenderSystem::shadowMapRedraws() const { return _gpu ? _gpu->shadows.redraws() : 0; }

void RenderSystem::Render() {
  if (!_gpu) return;
  Gpu& g = *_gpu;
  ++g.frame;
  g.cache.BeginFrame(g.frame);
  int calls = 0;
  const int width = Screen::width();
  const int height = Screen::height();

  std::vector<Camera*> cameras;
  for (Camera* c : Camera::allCameras()) {
    if (c->isActiveAndEnabled() && !c->destroyPending()) cameras.push_back(c);
  }
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  FrameLighting lighting;
  lighting.ambient = ambientLight;
  const Light* light = Light::main();
  if (light) {
    lighting.lightDir = -light->direction();  // the shaders want the way towards the light
    lighting.lightColor = light->color * light->intensity;
    lighting.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
  }

  glFrontFace(GL_CW);  // our front faces wind clockwise (see Mesh)
  if (!cameras.empty()) {
    g.meshes.Gather();
    if (light && lighting.shadowStrength > 0.0f) {
      calls += g.shadows.Render(g.meshes, light->direction(), shadowMapSize, lighting);
    }
  }

  g.target.Begin(width, height, msaaSamples);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearDepthf(1.0f);
  // The first camera's own clear does the frame's when it covers the whole surface.
  if (cameras.empty() || !CoversSurface(*cameras.front(), width, height)) {
    glClearColor(fallbackClearColor.r, fallbackClearColor.g, fallbackClearColor.b, fallbackClearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* cam : cameras) calls += g.DrawCamera(*cam, width, height, lighting);

  // Only the scene's slanted edges need the samples: the overlay's quads stand upright and
  // their pictures and glyphs carry their own soft edges, so it goes over the resolved frame
  // (a blended quad on every sample is most of a software renderer's overlay cost).
  g.target.End();
  // The overlay covers the whole surface, over every camera.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  calls += g.sprites.DrawOverlay(width, height);
  glDisable(GL_BLEND);
  glUseProgram(0);

  _lastDrawCalls = calls;
  ++_framesRendered;
}

bool RenderSystem::ReadPixels(Image2D& out) const {
  if (!_gpu) return false;
  const int w = Screen::width();
  const int h = Screen::height();
  out.Resize(w, h, 0u);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.MutablePixels().data());
  return true;
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string* error) const {
  Image2D frame;
  if (!ReadPixels(frame)) {
    const std::string why = "cannot write screenshot '" + path + "': nothing is drawn (no GL context)";
    if (error) {
      *error = why;
    } else {
      std::fprintf(stderr, "%s\n", why.c_str());
    }
    return false;
  }
  // The surface is opaque; the alpha the blending left behind is not part of the picture.
  std::vector<uint8_t>& px = frame.MutablePixels();
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return SaveImagePng(frame, path, error);
}

}  // namespace engine
