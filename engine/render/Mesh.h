// Triangle meshes: positions, normals, uvs and indices, and the procedural primitives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

/// The built-in shapes, each one unit across and centred on its origin (the capsule is two
/// units tall, the quad lies in the XY plane facing -Z, towards a default camera).
enum class PrimitiveType { Box, Cylinder, Sphere, Capsule, Quad };

/// A range of the index list drawn with one material.
struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class Mesh {
 public:
  Mesh();

  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  ///< one per position (empty: every vertex lit as facing +Y)
  std::vector<glm::vec2> uvs;      ///< one per position (empty: all zero)
  std::vector<uint32_t> indices;   ///< triangles, clockwise seen from the front
  /// Index ranges for multi-material renderers; empty means one range over all indices.
  std::vector<SubMesh> subMeshes;

  /// Call after editing the arrays so the renderer uploads them again.
  void MarkChanged() { ++_version; }
  uint64_t id() const { return _id; }
  uint64_t version() const { return _version; }
  int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  /// Range `i` (clamped to the last one), or the whole list when there are no sub-meshes.
  SubMesh GetSubMesh(int i) const;
  /// Smallest box around the positions, as centre and half-size.
  glm::vec3 boundsCenter() const { return _boundsCenter; }
  glm::vec3 boundsExtents() const { return _boundsExtents; }
  /// Recomputes the bounds from the positions (the builders call it).
  void RecalculateBounds();
  /// False (with the reason) when the arrays disagree in size or an index is out of range.
  bool Validate(std::string* reason) const;

  // Builders of fresh meshes, `segments` around for the round ones.
  static std::shared_ptr<Mesh> CreateBox(glm::vec3 size = glm::vec3(1.0f));
  static std::shared_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
  static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int segments = 24, int rings = 16);
  static std::shared_ptr<Mesh> CreateCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                             int rings = 8);
  static std::shared_ptr<Mesh> CreateQuad(glm::vec2 size = glm::vec2(1.0f));
  /// A box whose four upright edges are rounded: the top and bottom are rounded rectangles
  /// (corner radius clamped to half the smaller side), the sides shade smoothly round.
  static std::shared_ptr<Mesh> CreateRoundedBox(glm::vec3 size, float cornerRadius, int cornerSegments = 4);
  /// One shared mesh per primitive for the whole process (do not edit it).
  static std::shared_ptr<Mesh> Primitive(PrimitiveType type);

 private:
  static uint64_t NextId();
  uint64_t _id;
  uint64_t _version = 1;
  glm::vec3 _boundsCenter{0.0f};
  glm::vec3 _boundsExtents{0.0f};
};

}  // namespace engine
