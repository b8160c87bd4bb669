/*
 * Keeps GL buffers and textures for meshes and pictures, keyed by the object's address. MeshFor
 * and TextureFor stamp an entry with the current frame, return it if id and version still match,
 * and otherwise upload again into the same GL names. BeginFrame sets that frame number and now and
 * then drops entries with old stamps, so it has to run before the frame's lookups. Create must
 * come before drawing and Destroy while the context still lives.
 */
#include "engine/render/GpuCache.h"

#include <cstdio>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

namespace {

// Interleaved layout of the vertex buffer; the strides and offsets in MeshFor are taken from it.
struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

// GPU copies nobody drew for this many frames are freed.
constexpr int kEvictAfterFrames = 600;
// Frames between sweeps, so an entry can outlive the limit: last used in frame 5, it is 595 frames
// old at the sweep in frame 600 and stays, then 715 old in frame 720 and goes.
constexpr int kEvictEvery = 120;

}  // namespace

void GpuCache::Create() {
  const uint8_t px[4] = {255, 255, 255, 255};
  glGenTextures(1, &_white);
  glBindTexture(GL_TEXTURE_2D, _white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // The default minifying filter expects mipmaps; without this the one-level texture would be
  // incomplete and would not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void GpuCache::Destroy() {
  for (auto& [m, g] : _meshes) FreeMesh(g);
  _meshes.clear();
  for (auto& [i, t] : _textures) glDeleteTextures(1, &t.tex);
  _textures.clear();
  glDeleteTextures(1, &_white);
  _white = 0;
}

void GpuCache::FreeMesh(GpuMesh& g) {
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ibo);
  g = {};
}

// The pointer stays good while other meshes are added, since map nodes do not move, but not past
// an eviction or Destroy.
GpuMesh* GpuCache::MeshFor(const Mesh* mesh) {
  GpuMesh& g = _meshes[mesh];
  g.lastUsed = _frame;
  // The id is compared too, because a new mesh may be allocated at the address of a deleted one.
  if (g.vao && g.id == mesh->id() && g.version == mesh->version()) return g.valid ? &g : nullptr;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  // Recorded before validating, so a broken mesh is remembered and the next call returns null
  // early without printing again.
  g.id = mesh->id();
  g.version = mesh->version();
  std::string why;
  g.valid = mesh->Validate(&why);
  if (!g.valid) {
    std::fprintf(stderr, "mesh %llu is not drawn: %s\n", static_cast<unsigned long long>(mesh->id()), why.c_str());
    return nullptr;
  }
  std::vector<MeshVertex> verts(mesh->positions.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    verts[i].position = mesh->positions[i];
    // Missing normals become straight up and missing uvs zero, so the layout is the same for all
    // meshes.
    verts[i].normal = mesh->normals.empty() ? glm::vec3(0, 1, 0) : mesh->normals[i];
    verts[i].uv = mesh->uvs.empty() ? glm::vec2(0.0f) : mesh->uvs[i];
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  // The vertex array remembers this binding, so it must be made while `vao` is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  for (GLuint a = 3; a <= 10; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return &g;
}

GLuint GpuCache::TextureFor(const Image2D* image) {
  if (!image || image->width() <= 0 || image->height() <= 0) return _white;
  GpuTexture& t = _textures[image];
  t.lastUsed = _frame;
  if (t.tex && t.id == image->id() && t.version == image->version()) return t.tex;
  if (!t.tex) glGenTextures(1, &t.tex);
  t.id = image->id();
  t.version = image->version();
  glBindTexture(GL_TEXTURE_2D, t.tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width(), image->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image->pixels().data());
  // Both flags are read at upload, so a change to them shows once the picture's version moves.
  const GLint filter = image->filterLinear ? GL_LINEAR : GL_NEAREST;
  const GLint wrap = image->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // Repeating pictures (floors) are seen shrunk into the distance: mipmaps keep them calm.
  const bool mipmaps = image->repeat && image->filterLinear;
  // Has to follow glTexImage2D: the smaller levels are computed from the level just uploaded.
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t.tex;
}

void GpuCache::BeginFrame(int frame) {
  _frame = frame;
  if (frame % kEvictEvery != 0) return;
  for (auto it = _meshes.begin(); it != _meshes.end();) {
    if (frame - it->second.lastUsed > kEvictAfterFrames) {
      // The GL names must be freed before erase, which destroys the entry holding them and returns
      // the next iterator.
      FreeMesh(it->second);
      it = _meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (frame - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteTextures(1, &it->second.tex);
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
