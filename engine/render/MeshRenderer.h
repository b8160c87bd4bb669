// Draws a mesh with one material per sub-mesh at its transform.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Materials start shared (several renderers may hold the same one); the first call of
/// `material()` / `materials()` gives this renderer its own copies, so later changes stay
/// on this renderer. Materials past the mesh's sub-meshes draw the last sub-mesh again.
class MeshRenderer : public Behaviour {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> sharedMaterial);
  ~MeshRenderer() override;

  /// Every awake renderer, in waking order (the render system walks it).
  static const std::vector<MeshRenderer*>& all() { return Registry(); }

  const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

  /// The first material, without making an instance (null when there is none).
  Material* sharedMaterial() const { return _materials.empty() ? nullptr : _materials[0].get(); }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

  /// This renderer's own first material, copied from the shared one on first access (a
  /// "Lit" material is made when there is none).
  Material* material();
  /// This renderer's own copies of all its materials.
  std::vector<Material*> materials();
  void SetMaterial(std::shared_ptr<Material> material);  ///< becomes this renderer's own

  bool castsShadows = true;  ///< opaque renderers only: drawn into the main light's shadow map
  void Awake() override;

 private:
  static std::vector<MeshRenderer*>& Registry();
  Material* Instance(size_t index);

  std::shared_ptr<Mesh> _mesh;
  std::vector<std::shared_ptr<Material>> _materials;
  std::vector<bool> _owned;  // per slot: already this renderer's own copy
  bool _registered = false;
};

}  // namespace engine
