/*
 * Turns the scene's mesh renderers into instanced OpenGL draws. Gather runs once per frame and
 * fills lists of draw items; Draw may then run several times on them, for the shadow pass and for
 * each camera. A Draw packs its visible items into one instance buffer, uploads it, and issues one
 * call per run of equal neighbours. Create must come before any drawing, and both it and Destroy
 * need a current GL context.
 */
#include "engine/render/MeshBatch.h"

#include <algorithm>
#include <tuple>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// With one program for all (the depth pass), only the mesh and its range split runs.
bool SameBatch(const DrawItem& a, const DrawItem& b, bool meshOnly) {
  // Materials may differ inside a batch: their parameters travel with each instance, so only a
  // change of shader or texture forces a split.
  return (meshOnly || (a.shader == b.shader && a.texture == b.texture)) && a.mesh == b.mesh &&
         a.sub.firstIndex == b.sub.firstIndex && a.sub.indexCount == b.sub.indexCount;
}

// Texture units: the material's main texture, then the shadow map.
constexpr GLint kMainTextureUnit = 0;
constexpr GLint kShadowTextureUnit = 1;

}  // namespace

void MeshBatch::Create(std::string prefix) {
  _prefix = std::move(prefix);
  glGenBuffers(1, &_instanceVbo);
}

void MeshBatch::Destroy() {
  for (auto& [s, p] : _programs) p.Free();
  _programs.clear();
  glDeleteBuffers(1, &_instanceVbo);
  _instanceVbo = 0;
  _instanceCapacity = 0;
}

const GlProgram* MeshBatch::ProgramFor(const Shader* shader) {
  auto it = _programs.find(shader);
  if (it == _programs.end()) {
    const std::string what = "shader '" + shader->name() + "' (its renderers)";
    // A failed build is stored too, so a broken shader is built once and its runs are skipped from
    // then on.
    it = _programs.emplace(shader, GlProgram::Build(_prefix, shader->vertexSource(), shader->fragmentSource(),
                                                    what.c_str())).first;
  }
  // Map elements keep their address when the map grows, so Draw can hold this pointer while later
  // runs add programs.
  return it->second.failed ? nullptr : &it->second;
}

void MeshBatch::Gather() {
  _opaque.clear();
  _transparent.clear();
  _casters.clear();
  for (MeshRenderer* r : MeshRenderer::all()) {
    if (!r->isActiveAndEnabled() || r->destroyPending() || !r->mesh()) continue;
    const Mesh* mesh = r->mesh().get();
    const auto& mats = r->sharedMaterials();
    const uint32_t layerBit = 1u << r->gameObject()->layer();
    for (size_t i = 0; i < mats.size(); ++i) {
      const Material* m = mats[i].get();
      if (!m) continue;
      // GetSubMesh clamps, so three materials on a mesh with two sub-meshes yield ranges 0, 1 and
      // 1. Depth stays 0 until a camera fills it in for the transparent items.
      DrawItem item{m->shader(), mesh, m->mainTexture(), mesh->GetSubMesh(static_cast<int>(i)), m, r->transform(),
                    layerBit, 0.0f};
      // Transparent items are not sorted in Gather because their order depends on each camera's
      // position.
      const bool transparent = m->renderQueue() == RenderQueue::Transparent;
      (transparent ? _transparent : _opaque).push_back(item);
      if (!transparent && r->castsShadows) _casters.push_back(item);
    }
  }
  auto byBatch = [](const DrawItem& a, const DrawItem& b) {
    // These are the fields SameBatch compares; leaving one out would scatter equal items and cost
    // extra draw calls.
    return std::make_tuple(a.shader->id(), a.mesh->id(), a.texture, a.sub.firstIndex, a.sub.indexCount) <
           std::make_tuple(b.shader->id(), b.mesh->id(), b.texture, b.sub.firstIndex, b.sub.indexCount);
  };
  std::sort(_opaque.begin(), _opaque.end(), byBatch);
  // The depth pass ignores shader and texture: sorting by mesh first makes fewer runs.
  std::sort(_casters.begin(), _casters.end(), [](const DrawItem& a, const DrawItem& b) {
    return std::make_tuple(a.mesh->id(), a.sub.firstIndex, a.sub.indexCount) <
           std::make_tuple(b.mesh->id(), b.sub.firstIndex, b.sub.indexCount);
  });
}

void MeshBatch::Upload() {
  glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
  // Grows at least twofold: with room for 100, 101 instances reserve 200 and 250 reserve 250. It
  // does not shrink until Destroy.
  if (_instances.size() > _instanceCapacity) _instanceCapacity = std::max(_instances.size(), _instanceCapacity * 2);
  // Orphan, then fill: the driver need not wait for the last pass' draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)), _instances.data());
}

int MeshBatch::Draw(const std::vector<DrawItem>& items, uint32_t cullingMask, const FrameLighting& lighting,
                    const GlProgram* program) {
  _instances.clear();
  struct Run {
    size_t first, count;
    const DrawItem* item;
  };
  std::vector<Run> runs;
  for (const DrawItem& it : items) {
    if (!(it.layerBit & cullingMask)) continue;
    // Only neighbours merge, which preserves the back-to-front order of transparent items: A A B A
    // gives runs starting at 0, 2 and 3 with counts 2, 1 and 1.
    if (runs.empty() || !SameBatch(*runs.back().item, it, program != nullptr)) runs.push_back({_instances.size(), 0, &it});
    Instance inst;
    inst.model = it.transform->localToWorldMatrix();
    const auto& p = it.material->packedParams();
    inst.params[0] = p[0];
    inst.params[1] = p[1];
    inst.params[2] = p[2];
    inst.texST = it.material->textureST();
    _instances.push_back(inst);
    ++runs.back().count;
  }
  if (_instances.empty()) return 0;
  Upload();

  int calls = 0;
  const GlProgram* bound = nullptr;
  for (const Run& run : runs) {
    const GlProgram* prog = program ? program : ProgramFor(run.item->shader);
    GpuMesh* gm = _cache.MeshFor(run.item->mesh);
    // Skipped runs keep their instances in the buffer, so the offsets of later runs still hold.
    if (!prog || !gm || run.item->sub.indexCount == 0) continue;
    if (prog != bound) {
      glUseProgram(prog->id);
      glUniformMatrix4fv(prog->viewProj, 1, GL_FALSE, glm::value_ptr(lighting.viewProj));
      glUniform3fv(prog->lightDir, 1, glm::value_ptr(lighting.lightDir));
      glUniform3fv(prog->lightColor, 1, glm::value_ptr(lighting.lightColor));
      glUniform3fv(prog->ambient, 1, glm::value_ptr(lighting.ambient));
      glUniform1i(prog->mainTex, kMainTextureUnit);
      glUniformMatrix4fv(prog->shadowMatrix, 1, GL_FALSE, glm::value_ptr(lighting.shadowMatrix));
      glUniform1f(prog->shadowStrength, lighting.shadowTexture ? lighting.shadowStrength : 0.0f);
      glUniform1i(prog->shadowMap, kShadowTextureUnit);
      bound = prog;
    }
    if (!program) {
      glActiveTexture(GL_TEXTURE0 + kMainTextureUnit);
      glBindTexture(GL_TEXTURE_2D, _cache.TextureFor(run.item->texture));
    }
    glBindVertexArray(gm->vao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // The draw call takes no base instance, so the attribute pointers are moved to the run's first
    // instance instead: a run starting at 3 begins at byte 384.
    const size_t base = run.first * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c) {
      glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + c * sizeof(glm::vec4)));
    }
    // The fourth step lands on texST: params starts at byte 64 and holds three vec4, so c = 3
    // reads byte 112.
    for (GLuint c = 0; c < 4; ++c) {
      glVertexAttribPointer(7 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + offsetof(Instance, params) + c * sizeof(glm::vec4)));
    }
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(run.item->sub.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(run.item->sub.firstIndex) * sizeof(uint32_t)),
                            static_cast<GLsizei>(run.count));
    ++calls;
  }
  glBindVertexArray(0);
  return calls;
}

}  // namespace engine
