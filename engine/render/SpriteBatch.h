// Pre-transformed coloured quads: particles, trails, the 2D overlay and camera gradients,
// drawn with one small shader, one call per run of quads sharing a texture.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/DrawList2D.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuCache.h"
#include "engine/render/Image2D.h"

namespace engine {

class Camera;

class SpriteBatch {
 public:
  explicit SpriteBatch(GpuCache& cache);
  void Create(std::string prefix);
  void Destroy();

  /// Particles and trails seen by `cam`. Returns the draw calls made.
  int DrawEffects(const Camera& cam, const glm::mat4& viewProj);
  /// Every OverlaySource's quads over a width x height surface.
  int DrawOverlay(int width, int height);
  /// Fills the current viewport from `top` down to `bottom` (no depth test, no writes).
  int DrawGradient(glm::vec4 top, glm::vec4 bottom);

 private:
  struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  // Runs of consecutive quads sharing a texture: one draw call each.
  using Runs = std::vector<std::pair<const Image2D*, size_t>>;
  static void AddRun(Runs& runs, const Image2D* image, size_t quads);
  void EnsureBuffers(size_t quads);
  bool Use(const glm::mat4& viewProj);
  int DrawRuns();
  void AddTrails(const Camera& cam);

  GpuCache& _cache;
  std::string _prefix;
  GlProgram _program;
  GLuint _vao = 0, _vbo = 0, _ibo = 0;
  size_t _capacity = 0;    // vertices
  size_t _indexQuads = 0;  // quads the index buffer covers
  Image2D _dot;            // default particle picture: a soft round dot
  std::vector<Vertex> _vertices;
  Runs _runs;
  std::vector<glm::vec3> _trailPoints;  // one trail's points, head included
  DrawList2D _overlay;
};

}  // namespace engine
