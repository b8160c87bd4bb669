/*
 * Keeps each renderer's material slots and the list of awake renderers that MeshBatch::Gather
 * walks. Slots hold shared materials until material() or materials() swaps in a private copy,
 * recorded in _owned, which must stay as long as _materials. A renderer joins the list in Awake
 * and leaves it in its destructor.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {

std::vector<MeshRenderer*>& MeshRenderer::Registry() {
  static std::vector<MeshRenderer*> renderers;
  return renderers;
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> sharedMaterial)
    : _mesh(std::move(mesh)) {
  SetSharedMaterial(std::move(sharedMaterial));
}

MeshRenderer::~MeshRenderer() {
  if (_registered) std::erase(Registry(), this);
}

void MeshRenderer::Awake() {
  if (!_registered) Registry().push_back(this);
  _registered = true;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (_materials.empty()) {
    _materials.push_back(std::move(material));
    _owned.push_back(false);
  } else {
    _materials[0] = std::move(material);
    _owned[0] = false;
  }
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  _materials = std::move(materials);
  _owned.assign(_materials.size(), false);
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
  // The flag is set afterwards because SetSharedMaterial creates slot 0 if needed and clears its
  // flag.
  SetSharedMaterial(std::move(material));
  _owned[0] = true;
}

Material* MeshRenderer::Instance(size_t index) {
  // Copying only once keeps pointers from earlier calls pointing at the material in use.
  if (!_owned[index]) {
    const Material* source = _materials[index].get();
    auto copy = source ? std::make_shared<Material>(*source) : std::make_shared<Material>();
    if (source) copy->name = source->name + " (Instance)";
    _materials[index] = std::move(copy);
    _owned[index] = true;
  }
  return _materials[index].get();
}

Material* MeshRenderer::material() {
  // An empty slot is added first, so Instance(0) has a place for the default material it makes.
  if (_materials.empty()) SetSharedMaterial(nullptr);
  return Instance(0);
}

std::vector<Material*> MeshRenderer::materials() {
  std::vector<Material*> out;
  out.reserve(_materials.size());
  for (size_t i = 0; i < _materials.size(); ++i) out.push_back(Instance(i));
  return out;
}

}  // namespace engine
