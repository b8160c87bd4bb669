#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Culling keeps clockwise-from-outside triangles; a wrongly wound primitive would show
// its inside. All primitives are convex and centred, so the outward direction of each
// triangle is its centroid's direction from the centre (the capsule's straight part too).
struct Winding {
  int inward = 0;
  int degenerate = 0;
};
Winding CountWinding(const Mesh& m, bool flatQuad) {
  Winding w;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const glm::vec3 p0 = m.positions[m.indices[t]];
    const glm::vec3 p1 = m.positions[m.indices[t + 1]];
    const glm::vec3 p2 = m.positions[m.indices[t + 2]];
    const glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
    if (glm::length(n) < 1e-9f) {
      ++w.degenerate;  // the poles of a latitude grid
      continue;
    }
    const glm::vec3 outward = flatQuad ? glm::vec3(0, 0, -1) : (p0 + p1 + p2) / 3.0f;
    if (glm::dot(n, outward) <= 0.0f) ++w.inward;
  }
  return w;
}

TEST(MeshTest, PrimitivesAreValidAndEveryTriangleFacesOutwards) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    glm::vec3 extents;
  };
  const Case cases[] = {{"box", Mesh::Primitive(PrimitiveType::Box), {0.5f, 0.5f, 0.5f}},
                        {"cylinder", Mesh::Primitive(PrimitiveType::Cylinder), {0.5f, 1.0f, 0.5f}},
                        {"sphere", Mesh::Primitive(PrimitiveType::Sphere), {0.5f, 0.5f, 0.5f}},
                        {"capsule", Mesh::Primitive(PrimitiveType::Capsule), {0.5f, 1.0f, 0.5f}},
                        {"quad", Mesh::Primitive(PrimitiveType::Quad), {0.5f, 0.5f, 0.0f}},
                        {"rounded box", Mesh::CreateRoundedBox({2.0f, 0.4f, 1.0f}, 0.2f), {1.0f, 0.2f, 0.5f}},
                        {"rounded box, radius past half", Mesh::CreateRoundedBox({1.0f, 1.0f, 1.0f}, 3.0f, 1),
                         {0.5f, 0.5f, 0.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& m = *c.mesh;
    std::string why;
    ASSERT_TRUE(m.Validate(&why)) << why;
    ASSERT_FALSE(m.indices.empty());
    EXPECT_EQ(m.normals.size(), m.positions.size());
    EXPECT_EQ(m.uvs.size(), m.positions.size());
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(m.boundsExtents()[a], c.extents[a], 1e-4f);
    const Winding w = CountWinding(m, c.extents.z == 0.0f);
    EXPECT_EQ(w.inward, 0);
    EXPECT_LE(w.degenerate, static_cast<int>(m.indices.size() / 3) / 4);
  }
}

// The corners are cut round: no vertex lies beyond the corner circle, and the sides'
// normals stay flat (no tilt up or down), pointing out through their vertices.
TEST(MeshTest, ARoundedBoxKeepsItsCornersInsideTheirCircles) {
  const glm::vec3 size{2.0f, 0.4f, 1.0f};
  const float r = 0.2f;
  auto m = Mesh::CreateRoundedBox(size, r, 6);
  const glm::vec2 centre{1.0f - r, 0.5f - r};
  int onArc = 0;
  for (size_t i = 0; i < m->positions.size(); ++i) {
    const glm::vec3 p = m->positions[i];
    const glm::vec2 q{std::abs(p.x), std::abs(p.z)};
    if (q.x > centre.x && q.y > centre.y) {
      EXPECT_LE(glm::length(q - centre), r + 1e-4f);
      ++onArc;
    }
    const glm::vec3 n = m->normals[i];
    if (std::abs(n.y) < 0.5f) {
      EXPECT_NEAR(n.y, 0.0f, 1e-6f);
      EXPECT_GT(glm::dot(glm::vec2(n.x, n.z), glm::vec2(p.x, p.z)), 0.0f);
    }
  }
  EXPECT_GT(onArc, 0);
}

TEST(MeshTest, ValidateNamesWhatIsWrong) {
  Mesh m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.indices = {0, 1, 3};
  std::string why;
  EXPECT_FALSE(m.Validate(&why));
  EXPECT_NE(why.find("index 3"), std::string::npos) << why;
  m.indices = {0, 1};
  EXPECT_FALSE(m.Validate(&why));
  EXPECT_NE(why.find("multiple of 3"), std::string::npos) << why;
  m.indices = {0, 1, 2};
  m.normals = {{0, 0, 1}};
  EXPECT_FALSE(m.Validate(&why));
  EXPECT_NE(why.find("normals"), std::string::npos) << why;
  m.normals.clear();
  EXPECT_TRUE(m.Validate(&why));
}

}  // namespace
