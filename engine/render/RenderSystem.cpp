// Sections: GL helpers · GPU caches (meshes, textures, programs) · frame: gather, batch,
// draw · sprites (particles, trails, overlay) · read-back.
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {

// ---------------------------------------------------------------------------------------
// GL helpers

constexpr const char* kDesktopPrefix = "#version 330 core\n";
constexpr const char* kEsPrefix = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// Sprites: particles, trails and the overlay, all pre-transformed quads with a colour.
constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";
constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 oColor;
void main() {
  oColor = vColor * texture(_MainTex, vUv);
}
)";

GLuint CompileStage(GLenum stage, const std::string& source, std::string& log) {
  const GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048] = {};
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log = buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint LinkProgram(const std::string& prefix, const std::string& vs, const std::string& fs, std::string& log) {
  const GLuint v = CompileStage(GL_VERTEX_SHADER, prefix + vs, log);
  if (!v) return 0;
  const GLuint f = CompileStage(GL_FRAGMENT_SHADER, prefix + fs, log);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048] = {};
    glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
    log = buf;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

struct Program {
  GLuint id = 0;
  GLint viewProj = -1, lightDir = -1, lightColor = -1, ambient = -1, mainTex = -1;
  bool failed = false;
};

Program MakeProgram(GLuint id) {
  Program p;
  p.id = id;
  p.viewProj = glGetUniformLocation(id, "uViewProj");
  p.lightDir = glGetUniformLocation(id, "uLightDir");
  p.lightColor = glGetUniformLocation(id, "uLightColor");
  p.ambient = glGetUniformLocation(id, "uAmbient");
  p.mainTex = glGetUniformLocation(id, "_MainTex");
  return p;
}

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

struct Instance {
  glm::mat4 model;
  glm::vec4 params[3];
  glm::vec4 texST;
};
static_assert(sizeof(Instance) == 128);

struct SpriteVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

struct GpuMesh {
  uint64_t id = 0;
  uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  bool valid = false;
  int lastUsed = 0;
};

struct GpuTexture {
  uint64_t id = 0;
  uint64_t version = 0;
  GLuint tex = 0;
  int lastUsed = 0;
};

// One renderer's material on one sub-mesh.
struct DrawItem {
  const Shader* shader;
  const Mesh* mesh;
  const Image2D* texture;
  SubMesh sub;
  const Material* material;
  const Transform* transform;
  uint32_t layerBit;
  float depth;  // distance along the camera's forward, for transparent sorting
};

// Runs of consecutive sprite quads that share a texture: one draw call each.
using SpriteRuns = std::vector<std::pair<const Image2D*, size_t>>;

void AddRun(SpriteRuns& runs, const Image2D* image, size_t quads) {
  if (!runs.empty() && runs.back().first == image) {
    runs.back().second += quads;
  } else {
    runs.emplace_back(image, quads);
  }
}

bool SameBatch(const DrawItem& a, const DrawItem& b) {
  return a.shader == b.shader && a.mesh == b.mesh && a.texture == b.texture && a.sub.firstIndex == b.sub.firstIndex &&
         a.sub.indexCount == b.sub.indexCount;
}

// Eviction: GPU copies nobody drew for this many frames are freed.
constexpr int kEvictAfterFrames = 600;

}  // namespace

// ---------------------------------------------------------------------------------------
// GPU state, alive only while a context is attached

struct RenderSystem::Gpu {
  std::string prefix;
  std::unordered_map<const Shader*, Program> programs;
  Program sprite;
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::unordered_map<const Image2D*, GpuTexture> textures;
  GLuint white = 0;
  GLuint instanceVbo = 0;
  size_t instanceCapacity = 0;
  GLuint spriteVao = 0, spriteVbo = 0, spriteIbo = 0;
  size_t spriteCapacity = 0;   // vertices
  size_t quadIndexCount = 0;   // quads the index buffer covers
  Image2D dot;                 // default particle picture: a soft round dot
  int frame = 0;
  int drawCalls = 0;

  std::vector<DrawItem> opaque, transparent;
  std::vector<Instance> instances;
  std::vector<SpriteVertex> sprites;
  SpriteRuns spriteRuns;              // per texture run of `sprites`
  std::vector<glm::vec3> trailPoints;  // one trail's points, head included
  DrawList2D overlay;

  Gpu() {
    const int n = 32;
    dot.Resize(n, n, 0xffffff00u);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1;
        const float dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
        const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        dot.SetPixel(x, y, 255, 255, 255, static_cast<uint8_t>(std::min(255.0f, a * 2.0f * 255.0f)));
      }
    }
    dot.name = "particle dot";
  }

  void Create() {
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenBuffers(1, &instanceVbo);
    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteVbo);
    glGenBuffers(1, &spriteIbo);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo);  // recorded in the VAO
    glBindVertexArray(0);
  }

  void Destroy() {
    for (auto& [s, p] : programs) {
      if (p.id) glDeleteProgram(p.id);
    }
    programs.clear();
    if (sprite.id) glDeleteProgram(sprite.id);
    sprite = {};
    for (auto& [m, g] : meshes) FreeMesh(g);
    meshes.clear();
    for (auto& [i, t] : textures) glDeleteTextures(1, &t.tex);
    textures.clear();
    glDeleteTextures(1, &white);
    glDeleteBuffers(1, &instanceVbo);
    glDeleteVertexArrays(1, &spriteVao);
    glDeleteBuffers(1, &spriteVbo);
    glDeleteBuffers(1, &spriteIbo);
    white = instanceVbo = spriteVao = spriteVbo = spriteIbo = 0;
    instanceCapacity = spriteCapacity = quadIndexCount = 0;
  }

  static void FreeMesh(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    g = {};
  }

  // --- Caches

  const Program* ProgramFor(const Shader* shader) {
    auto it = programs.find(shader);
    if (it == programs.end()) {
      std::string log;
      const GLuint id = LinkProgram(prefix, shader->vertexSource(), shader->fragmentSource(), log);
      Program p = id ? MakeProgram(id) : Program{};
      if (!id) {
        p.failed = true;
        std::fprintf(stderr, "shader '%s' failed to build; its renderers are skipped: %s\n", shader->name().c_str(),
                     log.c_str());
      }
      it = programs.emplace(shader, p).first;
    }
    return it->second.failed ? nullptr : &it->second;
  }

  GpuMesh* MeshFor(const Mesh* mesh) {
    GpuMesh& g = meshes[mesh];
    g.lastUsed = frame;
    if (g.vao && g.id == mesh->id() && g.version == mesh->version()) return g.valid ? &g : nullptr;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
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

  GLuint TextureFor(const Image2D* image) {
    if (!image || image->width() <= 0 || image->height() <= 0) return white;
    GpuTexture& t = textures[image];
    t.lastUsed = frame;
    if (t.tex && t.id == image->id() && t.version == image->version()) return t.tex;
    if (!t.tex) glGenTextures(1, &t.tex);
    t.id = image->id();
    t.version = image->version();
    glBindTexture(GL_TEXTURE_2D, t.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width(), image->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->pixels().data());
    const GLint filter = image->filterLinear ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = image->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t.tex;
  }

  void Evict() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (frame - it->second.lastUsed > kEvictAfterFrames) {
        FreeMesh(it->second);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures.begin(); it != textures.end();) {
      if (frame - it->second.lastUsed > kEvictAfterFrames) {
        glDeleteTextures(1, &it->second.tex);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  // --- Frame

  void Gather() {
    opaque.clear();
    transparent.clear();
    for (MeshRenderer* r : MeshRenderer::all()) {
      if (!r->isActiveAndEnabled() || r->destroyPending() || !r->mesh()) continue;
      const Mesh* mesh = r->mesh().get();
      const auto& mats = r->sharedMaterials();
      const uint32_t layerBit = 1u << r->gameObject()->layer();
      for (size_t i = 0; i < mats.size(); ++i) {
        const Material* m = mats[i].get();
        if (!m) continue;
        DrawItem item{m->shader(), mesh, m->mainTexture(), mesh->GetSubMesh(static_cast<int>(i)), m, r->transform(),
                      layerBit, 0.0f};
        (m->renderQueue() == RenderQueue::Transparent ? transparent : opaque).push_back(item);
      }
    }
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
      return std::make_tuple(a.shader->id(), a.mesh->id(), a.texture, a.sub.firstIndex, a.sub.indexCount) <
             std::make_tuple(b.shader->id(), b.mesh->id(), b.texture, b.sub.firstIndex, b.sub.indexCount);
    });
  }

  void EnsureInstanceCapacity(size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    if (count > instanceCapacity) {
      instanceCapacity = std::max(count, instanceCapacity * 2);
    }
    // Orphan, then fill: the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
  }

  // Draws the items of one list for one camera, one instanced call per run of equal batch
  // keys. The instance data of the whole list goes up in one upload first.
  void DrawItems(const std::vector<DrawItem>& items, uint32_t cullingMask, const glm::mat4& viewProj,
                 const glm::vec3& lightDir, const glm::vec3& lightColor, const glm::vec3& ambient) {
    instances.clear();
    struct Run {
      size_t first, count;
      const DrawItem* item;
    };
    std::vector<Run> runs;
    for (const DrawItem& it : items) {
      if (!(it.layerBit & cullingMask)) continue;
      if (runs.empty() || !SameBatch(*runs.back().item, it)) runs.push_back({instances.size(), 0, &it});
      Instance inst;
      inst.model = it.transform->localToWorldMatrix();
      const auto& p = it.material->packedParams();
      inst.params[0] = p[0];
      inst.params[1] = p[1];
      inst.params[2] = p[2];
      inst.texST = it.material->textureST();
      instances.push_back(inst);
      ++runs.back().count;
    }
    if (instances.empty()) return;
    EnsureInstanceCapacity(instances.size());
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data());

    const Program* bound = nullptr;
    for (const Run& run : runs) {
      const Program* prog = ProgramFor(run.item->shader);
      GpuMesh* gm = MeshFor(run.item->mesh);
      if (!prog || !gm || run.item->sub.indexCount == 0) continue;
      if (prog != bound) {
        glUseProgram(prog->id);
        glUniformMatrix4fv(prog->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(prog->lightDir, 1, glm::value_ptr(lightDir));
        glUniform3fv(prog->lightColor, 1, glm::value_ptr(lightColor));
        glUniform3fv(prog->ambient, 1, glm::value_ptr(ambient));
        glUniform1i(prog->mainTex, 0);
        bound = prog;
      }
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, TextureFor(run.item->texture));
      glBindVertexArray(gm->vao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      const size_t base = run.first * sizeof(Instance);
      for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + c * sizeof(glm::vec4)));
      }
      for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(7 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, params) + c * sizeof(glm::vec4)));
      }
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(run.item->sub.indexCount), GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(static_cast<size_t>(run.item->sub.firstIndex) * sizeof(uint32_t)),
                              static_cast<GLsizei>(run.count));
      ++drawCalls;
    }
    glBindVertexArray(0);
  }

  // --- Sprites

  void EnsureSpriteBuffers(size_t quads) {
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    if (quads * 4 > spriteCapacity) spriteCapacity = std::max(quads * 4, spriteCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity * sizeof(SpriteVertex)), nullptr, GL_STREAM_DRAW);
    if (quads > quadIndexCount) {
      quadIndexCount = std::max(quads, quadIndexCount * 2);
      std::vector<uint32_t> idx;
      idx.reserve(quadIndexCount * 6);
      for (uint32_t q = 0; q < quadIndexCount; ++q) {
        const uint32_t b = q * 4;
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
      }
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                   GL_STATIC_DRAW);
    }
  }

  bool UseSprite(const glm::mat4& viewProj) {
    if (!sprite.id && !sprite.failed) {
      std::string log;
      const GLuint id = LinkProgram(prefix, kSpriteVertex, kSpriteFragment, log);
      if (!id) {
        sprite.failed = true;
        std::fprintf(stderr, "the sprite shader failed to build; particles, trails and overlay are off: %s\n",
                     log.c_str());
      } else {
        sprite = MakeProgram(id);
      }
    }
    if (sprite.failed) return false;
    glUseProgram(sprite.id);
    glUniformMatrix4fv(sprite.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(sprite.mainTex, 0);
    return true;
  }

  // Uploads `sprites` and draws quads [first, first + count) of it per texture run.
  void DrawSpriteRuns(const SpriteRuns& runs) {
    const size_t quads = sprites.size() / 4;
    if (quads == 0) return;
    EnsureSpriteBuffers(quads);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteVertex)), sprites.data());
    size_t first = 0;
    glActiveTexture(GL_TEXTURE0);
    for (const auto& [image, count] : runs) {
      if (count == 0) continue;
      glBindTexture(GL_TEXTURE_2D, TextureFor(image));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(first * 6 * sizeof(uint32_t)));
      ++drawCalls;
      first += count;
    }
    glBindVertexArray(0);
  }

  void DrawEffects(const Camera& cam, const glm::mat4& viewProj) {
    const glm::vec3 camRight = cam.transform()->right();
    const glm::vec3 camUp = cam.transform()->up();
    const glm::vec3 camPos = cam.transform()->position();
    sprites.clear();
    spriteRuns.clear();
    for (ParticleSystem* ps : ParticleSystem::all()) {
      if (!ps->isActiveAndEnabled() || ps->destroyPending() || ps->particles().empty()) continue;
      if (!((1u << ps->gameObject()->layer()) & cam.cullingMask)) continue;
      for (const ParticleSystem::Particle& p : ps->particles()) {
        const glm::vec3 c = ps->WorldPosition(p);
        const glm::vec3 r = camRight * (p.size * 0.5f);
        const glm::vec3 u = camUp * (p.size * 0.5f);
        sprites.push_back({c - r - u, {0, 0}, p.color});
        sprites.push_back({c + r - u, {1, 0}, p.color});
        sprites.push_back({c + r + u, {1, 1}, p.color});
        sprites.push_back({c - r + u, {0, 1}, p.color});
      }
      AddRun(spriteRuns, ps->texture ? ps->texture : &dot, ps->particles().size());
    }
    for (TrailRenderer* tr : TrailRenderer::all()) {
      if (!tr->isActiveAndEnabled() || tr->destroyPending()) continue;
      if (!((1u << tr->gameObject()->layer()) & cam.cullingMask)) continue;
      std::vector<glm::vec3>& pts = trailPoints;
      pts.clear();
      for (const TrailRenderer::Point& p : tr->points()) pts.push_back(p.position);
      const glm::vec3 head = tr->transform()->position();
      if (tr->emitting && (pts.empty() || glm::distance(pts.back(), head) > 1e-5f)) pts.push_back(head);
      if (pts.size() < 2) continue;
      // One quad per segment, its edges facing the camera; width and colour run from the
      // head (start) to the oldest point (end).
      const size_t n = pts.size();
      auto side = [&](size_t i) {
        const glm::vec3 along = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
        glm::vec3 s = glm::cross(along, pts[i] - camPos);
        const float len = glm::length(s);
        return len > 1e-6f ? s / len : camUp;
      };
      size_t quads = 0;
      for (size_t i = 0; i + 1 < n; ++i) {
        const float f0 = 1.0f - static_cast<float>(i) / static_cast<float>(n - 1);  // 1 at the oldest
        const float f1 = 1.0f - static_cast<float>(i + 1) / static_cast<float>(n - 1);
        const float w0 = glm::mix(tr->startWidth, tr->endWidth, f0) * 0.5f;
        const float w1 = glm::mix(tr->startWidth, tr->endWidth, f1) * 0.5f;
        const glm::vec4 c0 = glm::mix(tr->startColor, tr->endColor, f0);
        const glm::vec4 c1 = glm::mix(tr->startColor, tr->endColor, f1);
        const glm::vec3 s0 = side(i);
        const glm::vec3 s1 = side(i + 1);
        sprites.push_back({pts[i] - s0 * w0, {0, 0}, c0});
        sprites.push_back({pts[i + 1] - s1 * w1, {1, 0}, c1});
        sprites.push_back({pts[i + 1] + s1 * w1, {1, 1}, c1});
        sprites.push_back({pts[i] + s0 * w0, {0, 1}, c0});
        ++quads;
      }
      AddRun(spriteRuns, tr->texture, quads);
    }
    if (sprites.empty() || !UseSprite(viewProj)) return;
    DrawSpriteRuns(spriteRuns);
  }

  void DrawOverlay(int width, int height) {
    overlay.Clear();
    // Copy: a source may unregister itself (or another) while collecting.
    const std::vector<OverlaySource*> sources = OverlaySource::Sources();
    for (OverlaySource* s : sources) s->CollectOverlay(overlay, glm::ivec2(width, height));
    if (overlay.quads.empty()) return;
    sprites.clear();
    spriteRuns.clear();
    for (const Quad2D& q : overlay.quads) {
      for (int c = 0; c < 4; ++c) sprites.push_back({glm::vec3(q.corners[c], 0.0f), q.uvs[c], q.color});
      AddRun(spriteRuns, q.image, 1);
    }
    const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    if (!UseSprite(ortho)) return;
    DrawSpriteRuns(spriteRuns);
  }
};

// ---------------------------------------------------------------------------------------
// RenderSystem

RenderSystem::RenderSystem(Engine&) {}

RenderSystem::~RenderSystem() { DetachContext(); }

bool RenderSystem::hasContext() const { return _gpu != nullptr; }

bool RenderSystem::AttachContext(std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (_gpu) return true;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) return fail("no OpenGL context is current");
  const bool desktop = epoxy_is_desktop_gl();
  const int v = epoxy_gl_version();
  if ((desktop && v < 33) || (!desktop && v < 30)) {
    return fail(std::string("OpenGL 3.3 or OpenGL ES 3.0 is needed, this context has ") + version);
  }
  _gpu = std::make_unique<Gpu>();
  _gpu->prefix = desktop ? kDesktopPrefix : kEsPrefix;
  _gpu->Create();
  return true;
}

void RenderSystem::DetachContext() {
  if (!_gpu) return;
  _gpu->Destroy();
  _gpu.reset();
}

void RenderSystem::Render() {
  if (!_gpu) return;
  Gpu& g = *_gpu;
  ++g.frame;
  g.drawCalls = 0;
  const int width = Screen::width();
  const int height = Screen::height();

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(fallbackClearColor.r, fallbackClearColor.g, fallbackClearColor.b, fallbackClearColor.a);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  std::vector<Camera*> cameras;
  for (Camera* c : Camera::allCameras()) {
    if (c->isActiveAndEnabled() && !c->destroyPending()) cameras.push_back(c);
  }
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  glm::vec3 lightDir(0.0f, 1.0f, 0.0f);
  glm::vec3 lightColor(0.0f);
  if (const Light* light = Light::main()) {
    lightDir = -light->direction();  // the shaders want the way towards the light
    lightColor = light->color * light->intensity;
  }

  if (!cameras.empty()) g.Gather();
  glFrontFace(GL_CW);  // our front faces wind clockwise (see Mesh)
  for (Camera* cam : cameras) {
    const int x = static_cast<int>(std::lround(cam->rect.x * static_cast<float>(width)));
    const int y = static_cast<int>(std::lround(cam->rect.y * static_cast<float>(height)));
    const int w = cam->pixelWidth();
    const int h = cam->pixelHeight();
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    if (cam->clearFlags == CameraClearFlags::SolidColor) {
      const glm::vec4 bg = cam->backgroundColor;
      glClearColor(bg.r, bg.g, bg.b, bg.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam->clearFlags == CameraClearFlags::Depth) {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    const glm::mat4 viewProj = cam->viewProjectionMatrix();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    g.DrawItems(g.opaque, cam->cullingMask, viewProj, lightDir, lightColor, ambientLight);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!g.transparent.empty()) {
      const glm::vec3 camPos = cam->transform()->position();
      const glm::vec3 fwd = cam->transform()->forward();
      for (DrawItem& it : g.transparent) it.depth = glm::dot(it.transform->position() - camPos, fwd);
      std::stable_sort(g.transparent.begin(), g.transparent.end(),
                       [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
      g.DrawItems(g.transparent, cam->cullingMask, viewProj, lightDir, lightColor, ambientLight);
    }
    glDisable(GL_CULL_FACE);
    g.DrawEffects(*cam, viewProj);
    glDepthMask(GL_TRUE);
  }

  // The overlay covers the whole surface, over every camera.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  g.DrawOverlay(width, height);
  glDisable(GL_BLEND);
  glUseProgram(0);

  if (g.frame % 120 == 0) g.Evict();
  _lastDrawCalls = g.drawCalls;
  ++_framesRendered;
}

bool RenderSystem::ReadPixels(Image2D& out) const {
  if (!_gpu) return false;
  const int w = Screen::width();
  const int h = Screen::height();
  out.Resize(w, h, 0u);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.MutablePixels().data());
  return true;
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string* error) const {
  Image2D frame;
  if (!ReadPixels(frame)) {
    const std::string why = "cannot write screenshot '" + path + "': nothing is drawn (no GL context)";
    if (error) {
      *error = why;
    } else {
      std::fprintf(stderr, "%s\n", why.c_str());
    }
    return false;
  }
  // The surface is opaque; the alpha the blending left behind is not part of the picture.
  std::vector<uint8_t>& px = frame.MutablePixels();
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return SaveImagePng(frame, path, error);
}

}  // namespace engine
