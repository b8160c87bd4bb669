/*
 * Builds simple shapes as indexed triangle lists and checks and measures meshes in general. The
 * builders append positions, normals and uvs in step, add indices without caring about winding,
 * and end in Finish, which turns the triangles the right way and computes the bounds. Vertices are
 * repeated where normals or texture coordinates must differ, as at hard edges and texture seams.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// Front faces wind clockwise seen from outside; in our left-handed axes that is a triangle
// whose cross(b - a, c - a) points along the outward normal. Builders emit triangles in
// any order and this fixes each one by its vertex normals.
void OrientTriangles(Mesh& m) {
  // Needs a normal for each vertex and indices within range. Their sum is not normalised since its
  // sign alone matters; triangles without area give 0 and are left as they are.
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const glm::vec3& a = m.positions[m.indices[t]];
    const glm::vec3& b = m.positions[m.indices[t + 1]];
    const glm::vec3& c = m.positions[m.indices[t + 2]];
    const glm::vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
    if (glm::dot(glm::cross(b - a, c - a), n) < 0.0f) std::swap(m.indices[t + 1], m.indices[t + 2]);
  }
}

// The corners must go around the quad in order, in either direction; a to c is the shared
// diagonal.
void AddQuadIndices(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A latitude/longitude grid between two polar angles, centred at `centre`, for spheres and
// the capsule's caps. Rows go from `theta0` (0 = top) to `theta1`.
void AddSphereBand(Mesh& m, glm::vec3 centre, float radius, float theta0, float theta1, int segments, int rings,
                   float v0, float v1) {
  // Indices are offset by the vertices already present, so several bands can be added to one mesh.
  const auto base = static_cast<uint32_t>(m.positions.size());
  for (int r = 0; r <= rings; ++r) {
    const float f = static_cast<float>(r) / static_cast<float>(rings);
    const float theta = theta0 + (theta1 - theta0) * f;
    // Runs one past the last segment: the extra column repeats the first one's positions with u =
    // 1 instead of 0, so the texture closes without running backwards. At a pole the whole row
    // falls on one point, and one triangle of each quad there has no area.
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float phi = u * glm::two_pi<float>();
      const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      m.positions.push_back(centre + n * radius);
      m.normals.push_back(n);
      m.uvs.emplace_back(u, v0 + (v1 - v0) * f);
    }
  }
  const auto stride = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // With 4 segments the stride is 5, so r = 1, s = 2 gives i = base + 7 and the quad 7, 8, 13,
      // 12 (plus base).
      const uint32_t i = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
      AddQuadIndices(m, i, i + 1, i + stride + 1, i + stride);
    }
  }
}

// Orientation needs the finished normals and indices, so builders call this last.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
  OrientTriangles(*m);
  m->RecalculateBounds();
  return m;
}

}  // namespace

uint64_t Mesh::NextId() {
  // Counting starts at 1, so an id of 0, the default in a fresh GPU entry, matches no mesh.
  static uint64_t next = 1;
  return next++;
}

Mesh::Mesh() : _id(NextId()) {}

// A mesh without sub-meshes acts as one that covers all indices. Otherwise `i` is clamped: with 3
// sub-meshes, 7 gives the last and -1 the first.
SubMesh Mesh::GetSubMesh(int i) const {
  if (subMeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
  return subMeshes[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(subMeshes.size()) - 1))];
}

// Stores the box as centre and half size: corners (-1, 0, 0) and (3, 2, 0) give centre (1, 1, 0)
// and extents (2, 1, 0). An empty mesh gets zeros, as there is no first position to start from.
void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    _boundsCenter = _boundsExtents = glm::vec3(0.0f);
    return;
  }
  glm::vec3 lo = positions[0];
  glm::vec3 hi = positions[0];
  for (const glm::vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  _boundsCenter = (lo + hi) * 0.5f;
  _boundsExtents = (hi - lo) * 0.5f;
}

// Stops at the first broken rule and puts it in `reason` if given. Empty normals or uvs are
// allowed, but a partly filled array is not, because the GPU upload reads them by position index.
bool Mesh::Validate(std::string* reason) const {
  auto fail = [reason](std::string why) {
    if (reason) *reason = std::move(why);
    return false;
  };
  if (!normals.empty() && normals.size() != positions.size()) return fail("normals and positions differ in count");
  if (!uvs.empty() && uvs.size() != positions.size()) return fail("uvs and positions differ in count");
  if (indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
  for (uint32_t i : indices) {
    if (i >= positions.size()) return fail("index " + std::to_string(i) + " is past the last position");
  }
  for (const SubMesh& s : subMeshes) {
    // Adding in size_t keeps a large start plus a large count from wrapping round to a small,
    // valid-looking end where size_t is wider than the fields.
    if (static_cast<size_t>(s.firstIndex) + s.indexCount > indices.size()) return fail("a sub-mesh runs past the indices");
  }
  return true;
}

// Each face has four vertices of its own, 24 in all, so normals stay flat up to the edges.
std::shared_ptr<Mesh> Mesh::CreateBox(glm::vec3 size) {
  auto m = std::make_shared<Mesh>();
  const glm::vec3 h = size * 0.5f;
  // Each face: its normal and two in-plane axes (u across, v up the texture).
  const glm::vec3 faces[6][3] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  for (const auto& f : faces) {
    const auto base = static_cast<uint32_t>(m->positions.size());
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2& c : corners) {
      // Corners are built on a cube from -1 to 1 and scaled by the half size. For size (2, 4, 6),
      // corner (1, -1) of the first face is (1, -1, -1) * (1, 2, 3) = (1, -2, -3), with uv (1, 0).
      m->positions.push_back((f[0] + f[1] * c.x + f[2] * c.y) * h);
      m->normals.push_back(f[0]);
      m->uvs.emplace_back((c.x + 1) * 0.5f, (c.y + 1) * 0.5f);
    }
    AddQuadIndices(*m, base, base + 1, base + 2, base + 3);
  }
  return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  auto m = std::make_shared<Mesh>();
  const float hh = height * 0.5f;
  // The side stores its columns as pairs, bottom at 2s and top at 2s + 1, with one extra column
  // for the texture seam.
  for (int s = 0; s <= segments; ++s) {
    const float u = static_cast<float>(s) / static_cast<float>(segments);
    const float phi = u * glm::two_pi<float>();
    const glm::vec3 n(std::cos(phi), 0.0f, std::sin(phi));
    m->positions.push_back(n * radius + glm::vec3(0, -hh, 0));
    m->positions.push_back(n * radius + glm::vec3(0, hh, 0));
    m->normals.insert(m->normals.end(), {n, n});
    m->uvs.emplace_back(u, 0.0f);
    m->uvs.emplace_back(u, 1.0f);
  }
  // Goes bottom, next bottom, next top, top: for s = 0 that is 0, 2, 3, 1.
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) AddQuadIndices(*m, 2 * s, 2 * s + 2, 2 * s + 3, 2 * s + 1);
  // The caps do not reuse the side's vertices, as their normals point up or down. Both use the
  // same index order; Finish flips the one that winds wrongly.
  for (float sign : {1.0f, -1.0f}) {
    const auto centre = static_cast<uint32_t>(m->positions.size());
    const glm::vec3 n(0.0f, sign, 0.0f);
    m->positions.emplace_back(0.0f, sign * hh, 0.0f);
    m->normals.push_back(n);
    m->uvs.emplace_back(0.5f, 0.5f);
    for (int s = 0; s <= segments; ++s) {
      const float phi = static_cast<float>(s) / static_cast<float>(segments) * glm::two_pi<float>();
      m->positions.emplace_back(std::cos(phi) * radius, sign * hh, std::sin(phi) * radius);
      m->normals.push_back(n);
      m->uvs.emplace_back(0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi));
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // The rim has segments + 1 vertices, so centre + 2 + s still exists for the last segment and
      // no wrap is needed.
      m->indices.insert(m->indices.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
  }
  return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  // Two rings at least: with one, both rows would be poles and the sphere would have no surface.
  AddSphereBand(*m, glm::vec3(0.0f), radius, 0.0f, glm::pi<float>(), std::max(segments, 3), std::max(rings, 2), 1.0f,
                0.0f);
  return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreateCapsule(float radius, float height, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  // `height` includes the caps: height 2 and radius 0.5 leave 0.5. A height below twice the radius
  // gives 0, so the shape becomes a full sphere, taller than asked.
  const float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight part
  // The caps take the top and bottom quarter of the texture's v; the side spans 0.75 down to 0.25
  // between them.
  AddSphereBand(*m, glm::vec3(0, half, 0), radius, 0.0f, glm::half_pi<float>(), segments, rings, 1.0f, 0.75f);
  AddSphereBand(*m, glm::vec3(0, -half, 0), radius, glm::half_pi<float>(), glm::pi<float>(), segments, rings, 0.25f,
                0.0f);
  // The side joins the two equators: last row of the top cap, first row of the bottom one.
  const auto stride = static_cast<uint32_t>(segments + 1);
  // Relies on the top cap being added first to an empty mesh. With 4 segments and 2 rings the
  // stride is 5: the top cap fills 0 to 14, its equator starts at 10 and the bottom cap's at 15.
  const uint32_t topEquator = static_cast<uint32_t>(rings) * stride;
  const uint32_t bottomEquator = static_cast<uint32_t>(rings + 1) * stride;
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    AddQuadIndices(*m, topEquator + s, topEquator + s + 1, bottomEquator + s + 1, bottomEquator + s);
  }
  return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreateQuad(glm::vec2 size) {
  auto m = std::make_shared<Mesh>();
  const glm::vec2 h = size * 0.5f;
  m->positions = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}};
  // The quad faces -z. For a 1 by 1 quad the first triangle's cross product is (0, 0, 1), against
  // the normal, so Finish turns 0, 1, 2 into 0, 2, 1.
  m->normals.assign(4, glm::vec3(0, 0, -1));
  m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  AddQuadIndices(*m, 0, 1, 2, 3);
  return Finish(m);
}

// Rounds the four upright edges; top and bottom stay flat with sharp rims.
std::shared_ptr<Mesh> Mesh::CreateRoundedBox(glm::vec3 size, float cornerRadius, int cornerSegments) {
  auto m = std::make_shared<Mesh>();
  const glm::vec3 h = size * 0.5f;
  // A larger radius would push the corner centres past each other: size (2, 1, 1) with radius 0.8
  // uses 0.5.
  const float r = std::clamp(cornerRadius, 0.0f, std::min(h.x, h.z));
  const int segs = std::max(cornerSegments, 1);
  // The outline in XZ, a quarter circle per corner, with its outward normals.
  std::vector<glm::vec2> outline, outward;
  // Ordered by quadrant to match the angles below: corner c sweeps from c * 90 to (c + 1) * 90
  // degrees, so the arcs join into one loop.
  const glm::vec2 centres[4] = {{h.x - r, h.z - r}, {-(h.x - r), h.z - r}, {-(h.x - r), -(h.z - r)}, {h.x - r, -(h.z - r)}};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i <= segs; ++i) {
      const float a = (static_cast<float>(c) + static_cast<float>(i) / static_cast<float>(segs)) * glm::half_pi<float>();
      const glm::vec2 n(std::cos(a), std::sin(a));
      const glm::vec2 p = centres[c] + n * r;
      // Where the radius reaches half a side, neighbouring arcs meet in one point.
      if (!outline.empty() && glm::distance(outline.back(), p) < 1e-6f) continue;
      outline.push_back(p);
      outward.push_back(n);
    }
  }
  // The loop above compares neighbours in sequence, so the last point meeting the first needs its
  // own check. Both lists shrink together to stay parallel.
  if (outline.size() > 1 && glm::distance(outline.back(), outline.front()) < 1e-6f) {
    outline.pop_back();
    outward.pop_back();
  }
  const auto count = static_cast<uint32_t>(outline.size());
  // Lays the texture flat over the footprint: x from -size.x / 2 to size.x / 2 becomes u from 0 to
  // 1.
  auto uvOf = [&](glm::vec2 p) { return glm::vec2(p.x / size.x + 0.5f, p.y / size.z + 0.5f); };
  // Top and bottom: a fan around the centre.
  for (float y : {h.y, -h.y}) {
    const auto centre = static_cast<uint32_t>(m->positions.size());
    const glm::vec3 n(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
    m->positions.emplace_back(0.0f, y, 0.0f);
    m->normals.push_back(n);
    m->uvs.emplace_back(0.5f, 0.5f);
    for (const glm::vec2& p : outline) {
      m->positions.emplace_back(p.x, y, p.y);
      m->normals.push_back(n);
      m->uvs.push_back(uvOf(p));
    }
    // The outline does not repeat its first point, so the modulo closes the fan: with 8 points, i
    // = 7 joins the last to the first.
    for (uint32_t i = 0; i < count; ++i) m->indices.insert(m->indices.end(), {centre, centre + 1 + i, centre + 1 + (i + 1) % count});
  }
  // The side: one band around the outline, smooth over the corners.
  const auto side = static_cast<uint32_t>(m->positions.size());
  for (uint32_t i = 0; i < count; ++i) {
    // Own vertices again, with the arc's horizontal normals in place of the flat ones.
    const glm::vec3 n(outward[i].x, 0.0f, outward[i].y);
    const float u = static_cast<float>(i) / static_cast<float>(count);
    m->positions.emplace_back(outline[i].x, h.y, outline[i].y);
    m->normals.push_back(n);
    m->uvs.emplace_back(u, 1.0f);
    m->positions.emplace_back(outline[i].x, -h.y, outline[i].y);
    m->normals.push_back(n);
    m->uvs.emplace_back(u, 0.0f);
  }
  for (uint32_t i = 0; i < count; ++i) {
    // Vertices come in pairs, top at an even offset from `side` and bottom right after it.
    const uint32_t a = side + 2 * i;
    const uint32_t b = side + 2 * ((i + 1) % count);
    AddQuadIndices(*m, a, b, b + 1, a + 1);
  }
  return Finish(m);
}

// Builds a shape on first request and then hands out the same mesh, so editing a returned one
// changes it for all its users. The enum value is the index into `cache`: a new type needs a
// larger array as well as a case.
std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
  static std::shared_ptr<Mesh> cache[5];
  auto& slot = cache[static_cast<int>(type)];
  if (!slot) {
    switch (type) {
      case PrimitiveType::Box: slot = CreateBox(); break;
      case PrimitiveType::Cylinder: slot = CreateCylinder(); break;
      case PrimitiveType::Sphere: slot = CreateSphere(); break;
      case PrimitiveType::Capsule: slot = CreateCapsule(); break;
      case PrimitiveType::Quad: slot = CreateQuad(); break;
    }
  }
  return slot;
}

}  // namespace engine
