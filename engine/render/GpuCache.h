// GPU copies of meshes and pictures, made on first draw, refreshed when their version
// moves, freed when nobody drew them for a while.
#pragma once

#include <cstdint>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/Image2D.h"
#include "engine/render/Mesh.h"

namespace engine {

/// A mesh's vertex array: position (0), normal (1), uv (2); attributes 3-10 are enabled
/// with a divisor of one for the instance data the batch points them at.
struct GpuMesh {
  uint64_t id = 0;
  uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  bool valid = false;
  int lastUsed = 0;
};

class GpuCache {
 public:
  void Create();
  void Destroy();

  /// Null when the mesh does not validate (said once per version).
  GpuMesh* MeshFor(const Mesh* mesh);
  /// A plain white texel for null or empty pictures.
  GLuint TextureFor(const Image2D* image);
  GLuint white() const { return _white; }

  /// Call at the start of each frame: stamps uses, frees what was not used for a while.
  void BeginFrame(int frame);

 private:
  struct GpuTexture {
    uint64_t id = 0;
    uint64_t version = 0;
    GLuint tex = 0;
    int lastUsed = 0;
  };
  static void FreeMesh(GpuMesh& g);

  std::unordered_map<const Mesh*, GpuMesh> _meshes;
  std::unordered_map<const Image2D*, GpuTexture> _textures;
  GLuint _white = 0;
  int _frame = 0;
};

}  // namespace engine
