// The directional light's shadow map: the depth of every shadow caster seen from the
// light, in an orthographic box fitted around the casters. Drawn again only when what it
// shows changed: a caster's place, shape or mesh, the set of casters, the light or the size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
  /// size x size map and points `lighting` at it. When the casters, the light and the size
  /// are as in the last map drawn, that map is kept and nothing is drawn. Without casters
  /// (or without a working depth target) `lighting` is left without shadows. Returns the
  /// draw calls made.
  int Render(MeshBatch& batch, glm::vec3 lightTravel, int size, FrameLighting& lighting);
  /// How many times the map was drawn afresh.
  int redraws() const { return _redraws; }

 private:
  // What a caster puts into the map: its mesh (as it is now), range and world matrix. The
  // matrix is compared by value, so an object set again to the same place changes nothing.
  struct CasterState {
    uint64_t mesh, meshVersion;
    uint32_t firstIndex, indexCount;
    glm::mat4 world;
    bool operator==(const CasterState&) const = default;
  };
  bool Ensure(int size);
  bool SameAsDrawn(const MeshBatch& batch, glm::vec3 lightTravel, int size);

  std::string _prefix;
  GlProgram _depth;
  GLuint _fbo = 0, _texture = 0;
  int _size = 0;
  bool _broken = false;  // the depth target cannot be made on this context
  // The map in the texture: what it was drawn from, and the matrix the shaders sample it by.
  bool _drawn = false;
  std::vector<CasterState> _drawnCasters, _casters;
  glm::vec3 _drawnTravel{0.0f};
  glm::mat4 _drawnMatrix{1.0f};
  int _redraws = 0;
};

}  // namespace engine
