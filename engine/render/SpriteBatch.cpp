/*
 * Turns particles, trails, overlay quads and the background gradient into one list of textured,
 * coloured quads and draws it with a single small shader. Each public draw call clears the shared
 * vertex and run lists, fills them, selects the program with Use and hands over to DrawRuns, which
 * uploads the vertices and issues one draw per run. Create must come first, with the GL context
 * current, and Destroy needs that context too. Effects and overlay are drawn with whatever blend
 * and depth state the caller has set; the gradient sets its own.
 */
#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {

// Positions arrive already placed (world, overlay or clip space), so there is no model matrix. The
// three locations must match the attribute setup in Create.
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

}  // namespace

// Draws the round picture used for particle systems without a texture: white, with alpha falling
// off towards the rim.
SpriteBatch::SpriteBatch(GpuCache& cache) : _cache(cache) {
  const int n = 32;
  _dot.Resize(n, n, 0xffffff00u);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Measured at pixel centres, which keeps the dot symmetric: column 0 gives -0.96875 and
      // column 31 gives 0.96875.
      const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
      const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      // Alpha is twice the falloff, capped at 255, so the dot is solid out to half its radius and
      // then fades: at distance 0.75 it is 0.25 * 510, stored as 127. Without the cap the value
      // could reach 510 and not fit a byte.
      _dot.SetPixel(x, y, 255, 255, 255, static_cast<uint8_t>(std::min(255.0f, a * 2.0f * 255.0f)));
    }
  }
  _dot.name = "particle dot";
}

void SpriteBatch::Create(std::string prefix) {
  // Kept because the program is built later, at the first draw that needs it.
  _prefix = std::move(prefix);
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glGenBuffers(1, &_ibo);
  glBindVertexArray(_vao);
  // Must be bound before the attribute pointers are set: each one records the array buffer bound
  // at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);  // recorded in the VAO
  // Unbound so that an index buffer bound elsewhere does not replace the one recorded here.
  glBindVertexArray(0);
}

void SpriteBatch::Destroy() {
  _program.Free();
  glDeleteVertexArrays(1, &_vao);
  glDeleteBuffers(1, &_vbo);
  glDeleteBuffers(1, &_ibo);
  _vao = _vbo = _ibo = 0;
  // Buffers made by a later Create start empty. With the old counts kept, EnsureBuffers would skip
  // filling the new index buffer.
  _capacity = _indexQuads = 0;
}

// Merges only with the last run, which keeps the drawing order: images A, A, B, A become A×2, B×1,
// A×1. Runs must be added in the order of their vertices, because DrawRuns finds each run's place
// by summing the counts before it.
void SpriteBatch::AddRun(Runs& runs, const Image2D* image, size_t quads) {
  if (!runs.empty() && runs.back().first == image) {
    runs.back().second += quads;
  } else {
    runs.emplace_back(image, quads);
  }
}

// Leaves the vertex array and vertex buffer bound for the upload and draws that follow.
void SpriteBatch::EnsureBuffers(size_t quads) {
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  // Counted in vertices, and at least doubled when it grows: with room for 400, 101 quads need 404
  // and get 800.
  if (quads * 4 > _capacity) _capacity = std::max(quads * 4, _capacity * 2);
  // Asking for fresh storage each time lets the driver keep the old block for draws still reading
  // it, instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  // The indices depend only on the quad's number, so they are rewritten only when more quads are
  // needed than ever before.
  if (quads > _indexQuads) {
    _indexQuads = std::max(quads, _indexQuads * 2);
    std::vector<uint32_t> idx;
    idx.reserve(_indexQuads * 6);
    for (uint32_t q = 0; q < _indexQuads; ++q) {
      const uint32_t b = q * 4;
      // Quad 0 gives 0,1,2 and 0,2,3; quad 1 gives 4,5,6 and 4,6,7. The four corners must
      // therefore be pushed in order around the quad.
      idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
  }
}

// Builds the program on first use. After a failed build it returns false without trying again, and
// the caller must then skip DrawRuns.
bool SpriteBatch::Use(const glm::mat4& viewProj) {
  if (!_program.id && !_program.failed) {
    _program = GlProgram::Build(_prefix, kSpriteVertex, kSpriteFragment,
                                "the sprite shader (particles, trails, overlay)");
  }
  if (_program.failed) return false;
  glUseProgram(_program.id);
  glUniformMatrix4fv(_program.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  // Texture unit 0, the unit DrawRuns makes active before binding.
  glUniform1i(_program.mainTex, 0);
  return true;
}

// Uploads the vertices and draws them per texture run.
int SpriteBatch::DrawRuns() {
  const size_t quads = _vertices.size() / 4;
  if (quads == 0) return 0;
  EnsureBuffers(quads);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data());
  size_t first = 0;
  int calls = 0;
  glActiveTexture(GL_TEXTURE0);
  for (const auto& [image, count] : _runs) {
    if (count == 0) continue;
    glBindTexture(GL_TEXTURE_2D, _cache.TextureFor(image));
    // The last argument is a byte offset into the index buffer: a run that follows 3 quads starts
    // at 3 * 6 * 4 = 72.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(first * 6 * sizeof(uint32_t)));
    ++calls;
    first += count;
  }
  glBindVertexArray(0);
  return calls;
}

// Appends to the lists DrawEffects has begun, so it must not clear them.
void SpriteBatch::AddTrails(const Camera& cam) {
  const glm::vec3 camUp = cam.transform()->up();
  const glm::vec3 camPos = cam.transform()->position();
  for (TrailRenderer* tr : TrailRenderer::all()) {
    if (!tr->isActiveAndEnabled() || tr->destroyPending()) continue;
    if (!((1u << tr->gameObject()->layer()) & cam.cullingMask)) continue;
    std::vector<glm::vec3>& pts = _trailPoints;
    pts.clear();
    for (const TrailRenderer::Point& p : tr->points()) pts.push_back(p.position);
    const glm::vec3 head = tr->transform()->position();
    // Extends the trail to where the object is now, past its last recorded point. A head that
    // coincides with that point is left out, as it would add a segment without length.
    if (tr->emitting && (pts.empty() || glm::distance(pts.back(), head) > 1e-5f)) pts.push_back(head);
    // Also guards the division by n - 1 below.
    if (pts.size() < 2) continue;
    // One quad per segment, its edges facing the camera; width and colour run from the
    // head (start) to the oldest point (end).
    const size_t n = pts.size();
    // The direction at a point runs from its previous to its next neighbour, clamped at the ends.
    // Both segments meeting at a point get the same side vector, so their quads join without a
    // gap. When the trail runs straight along the line of sight the cross product vanishes, and
    // the camera's up stands in to avoid dividing by zero.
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
      // Halved because the edge is pushed out to both sides of the point.
      const float w0 = glm::mix(tr->startWidth, tr->endWidth, f0) * 0.5f;
      const float w1 = glm::mix(tr->startWidth, tr->endWidth, f1) * 0.5f;
      const glm::vec4 c0 = glm::mix(tr->startColor, tr->endColor, f0);
      const glm::vec4 c1 = glm::mix(tr->startColor, tr->endColor, f1);
      const glm::vec3 s0 = side(i);
      const glm::vec3 s1 = side(i + 1);
      _vertices.push_back({pts[i] - s0 * w0, {0, 0}, c0});
      _vertices.push_back({pts[i + 1] - s1 * w1, {1, 0}, c1});
      _vertices.push_back({pts[i + 1] + s1 * w1, {1, 1}, c1});
      _vertices.push_back({pts[i] + s0 * w0, {0, 1}, c0});
      ++quads;
    }
    AddRun(_runs, tr->texture, quads);
  }
}

// Quads are drawn in the order they are gathered, particles first and then trails, with no sorting
// by depth.
int SpriteBatch::DrawEffects(const Camera& cam, const glm::mat4& viewProj) {
  const glm::vec3 camRight = cam.transform()->right();
  const glm::vec3 camUp = cam.transform()->up();
  _vertices.clear();
  _runs.clear();
  for (ParticleSystem* ps : ParticleSystem::all()) {
    if (!ps->isActiveAndEnabled() || ps->destroyPending() || ps->particles().empty()) continue;
    // The layer's bit must be set in the mask: layer 3 tests bit value 8.
    if (!((1u << ps->gameObject()->layer()) & cam.cullingMask)) continue;
    for (const ParticleSystem::Particle& p : ps->particles()) {
      const glm::vec3 c = ps->WorldPosition(p);
      const float size = ps->SizeOf(p);
      const glm::vec4 color = ps->ColorOf(p);
      // Half the size along the camera's own axes, so the quad always faces the viewer.
      const glm::vec3 r = camRight * (size * 0.5f);
      const glm::vec3 u = camUp * (size * 0.5f);
      _vertices.push_back({c - r - u, {0, 0}, color});
      _vertices.push_back({c + r - u, {1, 0}, color});
      _vertices.push_back({c + r + u, {1, 1}, color});
      _vertices.push_back({c - r + u, {0, 1}, color});
    }
    // Neighbouring systems without a texture share the dot and so merge into one draw.
    AddRun(_runs, ps->texture ? ps->texture : &_dot, ps->particles().size());
  }
  AddTrails(cam);
  // The empty check comes first, so no program is built until there is something to draw.
  if (_vertices.empty() || !Use(viewProj)) return 0;
  return DrawRuns();
}

int SpriteBatch::DrawOverlay(int width, int height) {
  _overlay.Clear();
  // Copy: a source may unregister itself (or another) while collecting.
  const std::vector<OverlaySource*> sources = OverlaySource::Sources();
  for (OverlaySource* s : sources) s->CollectOverlay(_overlay, glm::ivec2(width, height));
  if (_overlay.quads.empty()) return 0;
  _vertices.clear();
  _runs.clear();
  for (const Quad2D& q : _overlay.quads) {
    // All at depth 0, so later quads cover earlier ones by order alone.
    for (int c = 0; c < 4; ++c) _vertices.push_back({glm::vec3(q.corners[c], 0.0f), q.uvs[c], q.color});
    AddRun(_runs, q.image, 1);
  }
  // Puts the origin at the bottom left with y upwards: at width 800, x = 400 lands on 0 in clip
  // space.
  const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
  if (!Use(ortho)) return 0;
  return DrawRuns();
}

// Fills the current viewport; the colours blend between the lower and upper corners.
int SpriteBatch::DrawGradient(glm::vec4 top, glm::vec4 bottom) {
  _vertices.clear();
  _runs.clear();
  // Clip space straight: the identity matrix maps -1..1 onto the viewport.
  _vertices.push_back({{-1, -1, 0}, {0, 0}, bottom});
  _vertices.push_back({{1, -1, 0}, {1, 0}, bottom});
  _vertices.push_back({{1, 1, 0}, {1, 1}, top});
  _vertices.push_back({{-1, 1, 0}, {0, 1}, top});
  AddRun(_runs, nullptr, 1);
  if (!Use(glm::mat4(1.0f))) return 0;
  // With depth test and depth writes off, the background covers every pixel and leaves the depth
  // buffer as it was for the scene drawn next.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  const int calls = DrawRuns();
  // A depth clear obeys this mask, so leaving it off would make the next one do nothing. Depth
  // test, blending and culling stay off, and later passes must set what they need.
  glDepthMask(GL_TRUE);
  return calls;
}

}  // namespace engine
