// The directional light's shadow map: the depth of every shadow caster seen from the
// light, in an orthographic box fitted around the casters each frame.
#pragma once

#include <string>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/GlProgram.h"
#include "engine/render/MeshBatch.h"

namespace engine {

class ShadowMap {
 public:
  void Create(std::string prefix);
  void Destroy();

  /// Draws the batch's casters' depth as seen along `lightTravel` (unit length) into a
  /// size x size map and points `lighting` at it. Without casters (or without a working
  /// depth target) `lighting` is left without shadows. Returns the draw calls made.
  int Render(MeshBatch& batch, glm::vec3 lightTravel, int size, FrameLighting& lighting);

 private:
  bool Ensure(int size);

  std::string _prefix;
  GlProgram _depth;
  GLuint _fbo = 0, _texture = 0;
  int _size = 0;
  bool _broken = false;  // the depth target cannot be made on this context
};

}  // namespace engine
