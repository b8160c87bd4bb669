// The renderer: draws every camera's view of the scene, then the 2D overlay, once a frame.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Subsystem.h"
#include "engine/render/Image2D.h"

namespace engine {

class Engine;

/// Draws in frame step 5 (OnRender) into the current GL context, sized by Screen. Without
/// an attached context every call is a no-op, so the same game runs with no display at all.
///
/// First the main light's shadow map (the depth of every shadow-casting opaque renderer),
/// when a caster, the light or the map's size changed since it was last drawn.
/// Order per camera (by depth): clear (or a gradient), opaque renderers batched by shader,
/// mesh and texture (per-renderer colours travel as instance data, so thousands of tiles
/// cost a few draw calls), transparent renderers back to front, particles, trails. Then
/// the overlay: OverlaySource lists, one draw per run of quads sharing a texture, in list
/// order. The cameras draw into a multisampled target, resolved into the window before the
/// overlay (upright quads with soft-edged pictures and glyphs) goes over it.
class RenderSystem : public Subsystem {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;

  /// Takes the GL context current now (3.3 core or ES 3.0). False, with the reason, when
  /// it is missing or too old; rendering then stays off.
  bool AttachContext(std::string* error = nullptr);
  /// Frees every GL object; call while the context is still current (the destructor does
  /// it too, so destroy the engine before the window).
  void DetachContext();
  bool hasContext() const;

  void OnRender() override { Render(); }
  /// Draws one frame now; a no-op without a context.
  void Render();

  int lastFrameDrawCalls() const { return _lastDrawCalls; }
  int framesRendered() const { return _framesRendered; }
  /// How many frames drew the shadow map afresh (it is kept while no caster, the light
  /// nor `shadowMapSize` changed).
  int shadowMapRedraws() const;
  /// Light every lit surface gets regardless of the directional light.
  glm::vec3 ambientLight{0.38f, 0.40f, 0.46f};
  /// Samples per pixel asked for (edges smoothed by multisampling); the context may offer
  /// fewer. 1 draws straight into the window.
  int msaaSamples = 4;
  /// Samples per pixel of the last frame's target (1 without multisampling, 0 without a
  /// context).
  int activeMsaaSamples() const;
  /// Width and height of the shadow map in texels.
  int shadowMapSize = 1024;
  /// Drawn where no camera draws (and everywhere when there is no camera).
  glm::vec4 fallbackClearColor{0.0f, 0.0f, 0.0f, 1.0f};

  /// The framebuffer as it is now (row 0 at the bottom). False without a context.
  bool ReadPixels(Image2D& out) const;
  /// Writes the framebuffer as it is now to a PNG file. False, with the reason, when there
  /// is no context or the file cannot be written.
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr) const;

 private:
  struct Gpu;
  std::unique_ptr<Gpu> _gpu;
  int _lastDrawCalls = 0;
  int _framesRendered = 0;
};

}  // namespace engine
