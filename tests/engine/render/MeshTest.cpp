#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Culling keeps clockwise-from-outside triangles; a wrongly wound primitive would show
// its inside. All primitives are convex and centred, so the outward direction of each
// triangle is its centroid's direction from the centre (the capsule's straight part too).
TEST(MeshTest, PrimitivesAreValidAndEveryTriangleFacesOutwards) {
  struct Case {
    PrimitiveType type;
    glm::vec3 extents;
  };
  const Case cases[] = {{PrimitiveType::Box, {0.5f, 0.5f, 0.5f}},
                        {PrimitiveType::Cylinder, {0.5f, 1.0f, 0.5f}},
                        {PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}},
                        {PrimitiveType::Capsule, {0.5f, 1.0f, 0.5f}},
                        {PrimitiveType::Quad, {0.5f, 0.5f, 0.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    auto m = Mesh::Primitive(c.type);
    std::string why;
    ASSERT_TRUE(m->Validate(&why)) << why;
    ASSERT_FALSE(m->indices.empty());
    EXPECT_EQ(m->normals.size(), m->positions.size());
    EXPECT_EQ(m->uvs.size(), m->positions.size());
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(m->boundsExtents()[a], c.extents[a], 1e-4f);
    int inward = 0;
    int degenerate = 0;
    for (size_t t = 0; t < m->indices.size(); t += 3) {
      const glm::vec3 p0 = m->positions[m->indices[t]];
      const glm::vec3 p1 = m->positions[m->indices[t + 1]];
      const glm::vec3 p2 = m->positions[m->indices[t + 2]];
      const glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
      if (glm::length(n) < 1e-9f) {
        ++degenerate;  // the poles of a latitude grid
        continue;
      }
      const glm::vec3 outward = c.type == PrimitiveType::Quad ? glm::vec3(0, 0, -1) : (p0 + p1 + p2) / 3.0f;
      if (glm::dot(n, outward) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0);
    EXPECT_LE(degenerate, static_cast<int>(m->indices.size() / 3) / 4);
  }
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
