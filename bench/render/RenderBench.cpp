// 2,000 tiles with the tile shader through our renderer, against a bare instanced draw of
// the same boxes with an equivalent shader, in the same process and context. glFinish in
// both so the (software) GPU work is counted. The bare draw makes the same picture the
// same way: a 1024² shadow depth pass of the boxes, then the lit, shadow-sampling pass
// into a 4-sample target resolved into the window, so the ratio is the renderer's own
// overhead (gathering, batching, state), not the price of the looks.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "bench/support/TimesReporter.h"

using namespace engine;

namespace {

constexpr int kTiles = 2000;
constexpr int kColumns = 40;

// Columns are centred on x and rows run away along z, 2.5 apart. Tile 43 is column 3, row 1, and
// lands at (-42.5, 0, 2.5); the last row is at z 122.5.
glm::vec3 TilePosition(int i) {
  return {(static_cast<float>(i % kColumns) - kColumns / 2.0f) * 2.5f, 0.0f, static_cast<float>(i / kColumns) * 2.5f};
}

// The scene both benchmarks draw. The engine is declared after the window so that default
// destruction takes it down first, while the window still exists. tiles holds plain pointers, used
// by DrawFrames to change a tile between frames.
struct World {
  std::unique_ptr<Window> window;
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
  Camera* camera = nullptr;
  std::vector<Material*> tiles;

  // Returns false as soon as the window or the context fails, leaving the scene unbuilt. The
  // window is opened first because the render system attaches to its context; main relies on the
  // result before creating the baseline's GL objects.
  bool Open(std::string& why) {
    WindowOptions o;
    o.offscreen = true;
    o.resizable = false;
    window = Window::Open(o, &why);
    if (!window) return false;
    engine = std::make_unique<Engine>();
    render = &engine->GetSubsystem<RenderSystem>();
    if (!render->AttachContext(&why)) return false;
    GameObject* cam = GameObject::Create("Camera");
    camera = cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 90, -30});
    cam->transform()->SetRotation(EulerToQuat({60, 0, 0}));
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    sun->transform()->SetRotation(EulerToQuat({50, -30, 0}));
    auto shared = std::make_shared<Material>(Shader::Find("Tile"));
    for (int i = 0; i < kTiles; ++i) {
      GameObject* go = GameObject::Create("Tile");
      auto* r = go->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), shared);
      Material* m = r->material();
      m->SetColor("_EmptyColor", {0.9f, 0.9f, 0.9f, 1});
      // Red cycles through seven values, so tile 10 gets 3/7. The colours set here are what
      // Bare::Draw later reads back through the renderers' materials.
      m->SetColor("_FillColor", {static_cast<float>(i % 7) / 7.0f, 0.4f, 0.9f, 1});
      go->transform()->SetPosition(TilePosition(i));
      go->transform()->SetLocalScale({2.3f, 0.2f, 2.3f});
      tiles.push_back(m);
    }
    return true;
  }
};

// The baseline: one program, one VAO, all instance data uploaded each frame, one call.
struct Bare {
  static constexpr int kShadowSize = 1024;
  static constexpr int kSamples = 4;
  GLuint program = 0, vao = 0, vbo = 0, ibo = 0, instances = 0;
  GLuint depthProgram = 0, shadowFbo = 0, shadowTex = 0, msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
  GLsizei indexCount = 0;
  // The upload format of one tile: a matrix and four vec4s, 128 bytes of floats without padding.
  // The field order is fixed by the attribute offsets in Create and by the initializer in Draw, so
  // the three change together.
  struct Instance {
    glm::mat4 model;
    glm::vec4 empty, fill, border, st;
  };
  std::vector<Instance> data;

  static GLuint Stage(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
  }

  // Builds the programs, targets and buffers for the baseline. It needs a current context, and an
  // engine whose Screen size is known, so it runs only after World::Open has succeeded.
  void Create(const Mesh& mesh) {
    // A mat4 attribute takes four locations, 3 to 6, so the colours begin at 7. Normals go through
    // the inverse transpose because tiles are scaled unevenly, 2.3 across and 0.2 high, which
    // would tilt them under the plain matrix.
    const char* vs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iEmpty;
layout(location = 8) in vec4 iFill;
layout(location = 9) in vec4 iBorder;
uniform mat4 uViewProj;
out vec3 vNormal; out vec3 vLocal; out vec3 vWorld; out vec4 vEmpty; out vec4 vFill; out float vBorder;
void main() {
  vNormal = transpose(inverse(mat3(iModel))) * aNormal;
  vLocal = aPosition; vEmpty = iEmpty; vFill = iFill; vBorder = iBorder.x;
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  gl_Position = uViewProj * world;
})";
    // The fill is a centred square: with a border of 0.5, a point at local x 0.2, z 0.1 gives 0.4
    // and is filled, while x 0.3 gives 0.6 and is not. A border of 1 needs its own test, as the
    // very edge gives 1.0, which is not below it. Four shadow reads are averaged, so full light
    // gives 1, half gives 0.7 and none gives 0.4.
    const char* fs = R"(#version 330 core
in vec3 vNormal; in vec3 vLocal; in vec3 vWorld; in vec4 vEmpty; in vec4 vFill; in float vBorder;
uniform vec3 uLightDir; uniform vec3 uLightColor; uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap; uniform mat4 uShadowMatrix;
layout(location = 0) out vec4 oColor;
void main() {
  vec2 d = abs(vLocal.xz) * 2.0;
  float f = (max(d.x, d.y) < vBorder || vBorder >= 1.0) ? 1.0 : 0.0;
  vec4 c = mix(vEmpty, vFill, f);
  vec3 s = (uShadowMatrix * vec4(vWorld, 1.0)).xyz;
  vec2 t = 1.0 / vec2(textureSize(uShadowMap, 0));
  float lit = texture(uShadowMap, vec3(s.xy + vec2(-0.75, -0.75) * t, s.z)) +
              texture(uShadowMap, vec3(s.xy + vec2(0.75, -0.75) * t, s.z)) +
              texture(uShadowMap, vec3(s.xy + vec2(-0.75, 0.75) * t, s.z)) +
              texture(uShadowMap, vec3(s.xy + vec2(0.75, 0.75) * t, s.z));
  float shadow = 1.0 - 0.6 * (1.0 - lit * 0.25);
  oColor = vec4(c.rgb * (uAmbient + uLightColor * max(dot(normalize(vNormal), uLightDir), 0.0) * shadow), c.a);
})";
    // Uses the same attribute locations, 0 and 3, as the lit shader, which lets one vertex array
    // serve both passes. Here uViewProj receives the light's matrix instead of the camera's.
    const char* depthVs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * iModel * vec4(aPosition, 1.0); })";
    const char* depthFs = R"(#version 330 core
void main() {})";
    depthProgram = glCreateProgram();
    glAttachShader(depthProgram, Stage(GL_VERTEX_SHADER, depthVs));
    glAttachShader(depthProgram, Stage(GL_FRAGMENT_SHADER, depthFs));
    glLinkProgram(depthProgram);
    MakeTargets();
    program = glCreateProgram();
    glAttachShader(program, Stage(GL_VERTEX_SHADER, vs));
    glAttachShader(program, Stage(GL_FRAGMENT_SHADER, fs));
    glLinkProgram(program);
    std::vector<float> verts;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
      // Position and normal are interleaved as six floats, hence the 24-byte stride and the
      // normal's offset of 12 below.
      verts.insert(verts.end(), {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z, mesh.normals[i].x,
                                 mesh.normals[i].y, mesh.normals[i].z});
    }
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    glGenBuffers(1, &ibo);
    // The index buffer binding is stored in the vertex array, so it is made while vao is bound;
    // Draw then binds only the vao to get it back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    // Four bytes per index, matching the GL_UNSIGNED_INT passed to both draw calls.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4), mesh.indices.data(),
                 GL_STATIC_DRAW);
    indexCount = static_cast<GLsizei>(mesh.indices.size());
    glGenBuffers(1, &instances);
    // glVertexAttribPointer records whichever array buffer is bound at the time, so the instance
    // buffer has to be bound before the loop.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // Seven vec4 slots: four matrix columns, then empty, fill and border. For a = 4 this is
    // location 7 at byte 64, where empty starts.
    for (GLuint a = 0; a < 7; ++a) {
      glEnableVertexAttribArray(3 + a);
      glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(a * 16));
      // Advances the attribute once per instance rather than per vertex, so a whole box shares one
      // matrix and one set of colours.
      glVertexAttribDivisor(3 + a, 1);
    }
    glBindVertexArray(0);
  }

  void MakeTargets() {
    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Makes a lookup return the result of a depth comparison instead of the stored depth, as
    // sampler2DShadow requires. With linear filtering, neighbouring comparisons are blended, which
    // softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    const GLenum none = GL_NONE;
    // The shadow target has depth only, so colour output is switched off for it.
    glDrawBuffers(1, &none);
    glGenRenderbuffers(1, &msaaColor);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
    // Sized once from the screen. The window is opened as not resizable, so the size still fits
    // when Draw resolves this target into it.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_RGBA8, Screen::width(), Screen::height());
    glGenRenderbuffers(1, &msaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH_COMPONENT24, Screen::width(), Screen::height());
    glGenFramebuffers(1, &msaaFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // The light's box: the tiles' field seen along the light (fixed here; the renderer fits
  // its box every frame).
  static glm::mat4 LightViewProj() {
    const glm::vec3 dir = Light::main()->direction();
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), dir, glm::vec3(0, 1, 0));
    return glm::orthoLH_NO(-70.0f, 70.0f, -70.0f, 70.0f, -150.0f, 150.0f) * view;
  }

  void Draw(const World& w) {
    // Same per-frame work a game does: read every tile's pose and colours, upload, draw.
    data.clear();
    const auto& renderers = MeshRenderer::all();
    for (const MeshRenderer* r : renderers) {
      const Material* m = r->sharedMaterial();
      data.push_back({r->transform()->localToWorldMatrix(), m->packedParams()[0], m->packedParams()[1],
                      m->packedParams()[2], m->textureST()});
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // Replaces the whole buffer store each frame, so the driver need not wait for an earlier draw
    // that still reads the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(Instance)), data.data(), GL_STREAM_DRAW);
    const glm::mat4 light = LightViewProj();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    // The viewport must follow the target: the shadow map is 1024 square, and the later pass sets
    // it back to the screen size.
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    // Drawing only the faces turned away from the light puts the boxes' far sides into the map,
    // which keeps lit faces from shadowing themselves. Back-face culling is restored right after
    // the draw, for the lit pass.
    glCullFace(GL_FRONT);
    glUseProgram(depthProgram);
    glUniformMatrix4fv(glGetUniformLocation(depthProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(light));
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(data.size()));
    glCullFace(GL_BACK);

    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    glViewport(0, 0, Screen::width(), Screen::height());
    const glm::vec4 bg = w.camera->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glUseProgram(program);
    const glm::mat4 vp = w.camera->viewProjectionMatrix();
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    // The shader takes the dot product with a vector pointing towards the light, whereas
    // direction() points the way the light travels.
    const glm::vec3 toLight = -Light::main()->direction();
    glUniform3fv(glGetUniformLocation(program, "uLightDir"), 1, glm::value_ptr(toLight));
    glUniform3f(glGetUniformLocation(program, "uLightColor"), 1.0f, 0.96f, 0.84f);
    glUniform3f(glGetUniformLocation(program, "uAmbient"), 0.38f, 0.40f, 0.46f);
    // Maps the light's -1 to 1 range onto 0 to 1 for texture coordinates and depth alike. The
    // scale applies first: -1 becomes -0.5, then 0, and 1 becomes 0.5, then 1.
    const glm::mat4 toTexture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    const glm::mat4 shadowMatrix = toTexture * light;
    glUniformMatrix4fv(glGetUniformLocation(program, "uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    // The sampler is given unit 1, so the texture is bound under GL_TEXTURE1 below; unit 0 is made
    // active again afterwards.
    glUniform1i(glGetUniformLocation(program, "uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glActiveTexture(GL_TEXTURE0);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(data.size()));
    glBindVertexArray(0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Resolves the four samples into the window. A multisampled blit needs source and destination
    // rectangles of equal size, which is why both use the screen's.
    glBlitFramebuffer(0, 0, Screen::width(), Screen::height(), 0, 0, Screen::width(), Screen::height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
};

// The benchmarks are registered before main runs and take no scene argument, so they reach it
// through these globals, which main fills in first.
bool g_ok = false;
World g_world;
Bare g_bare;

// One frame per iteration; a few tiles fill each frame, as during play.
template <class Draw>
void DrawFrames(benchmark::State& state, Draw draw) {
  if (!g_ok) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    // Changes one tile per iteration, going back to tile 0 after 1,999, so material data changes
    // between frames on both sides. The value stays set, and both benchmarks work on the same
    // tiles.
    g_world.tiles[static_cast<size_t>(i++ % kTiles)]->SetFloat("_ProgressBorder", 0.5f);
    draw();
    glFinish();
  }
}

void BM_OurRenderer(benchmark::State& state) {
  DrawFrames(state, [] { g_world.render->Render(); });
  // Read after the loop, so it describes the last frame drawn; the guard keeps it from using a
  // render system that was never set up.
  if (g_ok) state.counters["draw_calls"] = g_world.render->lastFrameDrawCalls();
}
BENCHMARK(BM_OurRenderer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BareInstanced(benchmark::State& state) {
  DrawFrames(state, [] { g_bare.Draw(g_world); });
}
BENCHMARK(BM_BareInstanced)->Unit(benchmark::kMillisecond)->MinTime(2.0);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string why;
  g_ok = g_world.Open(why);
  if (!g_ok) {
    std::fprintf(stderr, "bench_render: %s\n", why.c_str());
  } else {
    // Takes the same box mesh the tiles use, so both sides draw equal geometry.
    g_bare.Create(*Mesh::Primitive(PrimitiveType::Box));
  }
  bench::TimesReporter reporter;
  // Runs even when opening failed: each benchmark then reports itself as skipped, and the exit
  // code below is 1.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("render/bare-instanced", "BM_OurRenderer", "BM_BareInstanced");
  g_world.engine.reset();  // GL objects go while the context is alive
  benchmark::Shutdown();
  return g_ok ? 0 : 1;
}
