// The mesh renderers of a frame, sorted into batches: one instanced draw call per run of
// renderers sharing shader, mesh, texture and sub-mesh.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/GlProgram.h"
#include "engine/render/GpuCache.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"

namespace engine {

class Material;
class Transform;

/// One renderer's material on one sub-mesh.
struct DrawItem {
  const Shader* shader;
  const Mesh* mesh;
  const Image2D* texture;
  SubMesh sub;
  const Material* material;
  const Transform* transform;
  uint32_t layerBit;
  float depth;  ///< distance along the camera's forward, for transparent sorting
};

/// What the lit shaders read besides the instance data.
struct FrameLighting {
  glm::mat4 viewProj{1.0f};
  glm::vec3 lightDir{0.0f, 1.0f, 0.0f};  ///< towards the light
  glm::vec3 lightColor{0.0f};
  glm::vec3 ambient{0.0f};
  glm::mat4 shadowMatrix{1.0f};  ///< world to shadow-map texture space
  float shadowStrength = 0.0f;   ///< 0: no shadow map this frame
  GLuint shadowTexture = 0;
};

class MeshBatch {
 public:
  explicit MeshBatch(GpuCache& cache) : _cache(cache) {}
  void Create(std::string prefix);
  void Destroy();

  /// Collects the enabled renderers: opaque ones sorted by batch key, transparent ones as
  /// found, and the opaque ones that cast shadows (in batch order).
  void Gather();
  std::vector<DrawItem>& opaque() { return _opaque; }
  std::vector<DrawItem>& transparent() { return _transparent; }
  const std::vector<DrawItem>& casters() const { return _casters; }

  /// Draws the items on a layer in `cullingMask`, one instanced call per run. With
  /// `program`, every run uses it (the shadow pass' depth program) and no textures.
  /// Returns the draw calls made.
  int Draw(const std::vector<DrawItem>& items, uint32_t cullingMask, const FrameLighting& lighting,
           const GlProgram* program = nullptr);

 private:
  struct Instance {
    glm::mat4 model;
    glm::vec4 params[3];
    glm::vec4 texST;
  };
  static_assert(sizeof(Instance) == 128);
  const GlProgram* ProgramFor(const Shader* shader);
  void Upload();

  GpuCache& _cache;
  std::string _prefix;
  std::unordered_map<const Shader*, GlProgram> _programs;
  GLuint _instanceVbo = 0;
  size_t _instanceCapacity = 0;
  std::vector<DrawItem> _opaque, _transparent, _casters;
  std::vector<Instance> _instances;
};

}  // namespace engine
