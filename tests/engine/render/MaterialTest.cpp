#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

struct TwoTiles : ::testing::Test {
  Engine engine;
  std::shared_ptr<Material> shared = std::make_shared<Material>(Shader::Find("Tile"));
  MeshRenderer* a = nullptr;
  MeshRenderer* b = nullptr;
  void SetUp() override {
    shared->SetColor("_EmptyColor", {1, 1, 1, 1});
    a = GameObject::Create("A")->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), shared);
    b = GameObject::Create("B")->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), shared);
  }
};

TEST_F(TwoTiles, OwnMaterialIsMadeOnFirstAccessAndChangesStayOnThatRenderer) {
  EXPECT_EQ(a->sharedMaterial(), shared.get()) << "reading the shared material must not copy it";
  Material* own = a->material();
  ASSERT_NE(own, shared.get());
  EXPECT_EQ(a->material(), own) << "the second access returns the same instance";
  EXPECT_EQ(a->sharedMaterial(), own) << "after the copy the renderer draws with its own material";

  own->SetColor("_FillColor", {0, 0, 1, 1});
  own->SetFloat("_ProgressBorder", 0.75f);
  EXPECT_EQ(own->GetColor("_EmptyColor"), glm::vec4(1, 1, 1, 1)) << "the copy starts with the shared values";
  EXPECT_EQ(shared->GetColor("_FillColor"), glm::vec4(1.0f)) << "the shared material keeps its default";
  EXPECT_EQ(shared->GetFloat("_ProgressBorder"), 0.0f);
  EXPECT_EQ(b->sharedMaterial(), shared.get());

  Material* other = b->material();
  EXPECT_NE(other, own);
  EXPECT_EQ(other->GetFloat("_ProgressBorder"), 0.0f);
}

TEST_F(TwoTiles, MaterialsGivesOwnCopiesOfEverySlotAndTilingIsPerInstance) {
  auto second = std::make_shared<Material>(Shader::Find("Lit"));
  a->SetSharedMaterials({shared, second});
  b->SetSharedMaterials({shared, second});
  std::vector<Material*> mats = a->materials();
  ASSERT_EQ(mats.size(), 2u);
  EXPECT_NE(mats[0], shared.get());
  EXPECT_NE(mats[1], second.get());
  mats[1]->SetMainTextureScale({20.0f, 0.0f});
  EXPECT_EQ(mats[1]->mainTextureScale(), glm::vec2(20.0f, 0.0f));
  EXPECT_EQ(second->mainTextureScale(), glm::vec2(1.0f));
  EXPECT_EQ(b->sharedMaterials()[1]->mainTextureScale(), glm::vec2(1.0f));
  EXPECT_EQ(mats[0]->mainTextureScale(), glm::vec2(1.0f));
}

TEST(MaterialTest, PropertiesPackIntoTheShaderSlotsTheyDeclare) {
  Material m(Shader::Find("Tile"));
  EXPECT_TRUE(m.HasProperty("_EmptyColor"));
  EXPECT_TRUE(m.HasProperty("_ProgressBorder"));
  EXPECT_FALSE(m.HasProperty("_Color"));
  m.SetColor("_EmptyColor", {0.1f, 0.2f, 0.3f, 1.0f});
  m.SetColor("_FillColor", {0.4f, 0.5f, 0.6f, 1.0f});
  m.SetFloat("_ProgressBorder", 0.5f);
  // What the GPU reads per instance must follow every change.
  EXPECT_EQ(m.packedParams()[0], glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_EQ(m.packedParams()[1], glm::vec4(0.4f, 0.5f, 0.6f, 1.0f));
  EXPECT_EQ(m.packedParams()[2].x, 0.5f);

  // A property the shader lacks is kept but does not disturb the packed values.
  m.SetColor("_Unknown", {9, 9, 9, 9});
  EXPECT_EQ(m.GetColor("_Unknown"), glm::vec4(9.0f));
  EXPECT_EQ(m.packedParams()[0], glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);

  // Switching shaders keeps the shared names and repacks for the new layout.
  m.SetShader(Shader::Find("Lit"));
  EXPECT_EQ(m.packedParams()[0], glm::vec4(1.0f)) << "Lit's _Color default";
  EXPECT_EQ(m.GetColor("_FillColor"), glm::vec4(0.4f, 0.5f, 0.6f, 1.0f));
}

TEST(MaterialTest, ASetRewritesItsSlotWithTheLaterPropertiesWinningSharedLanes) {
  // Floats share a slot lane by lane, and a colour covers its whole slot: a change must
  // leave the slot as packing every property in the shader's order would.
  const Shader shader("Lanes", "", "",
                      {{"_Tint", ShaderPropertyType::Color, glm::vec4(0.5f), 0, 0},
                       {"_Over", ShaderPropertyType::Float, glm::vec4(7.0f), 0, 2},
                       {"_Low", ShaderPropertyType::Float, glm::vec4(1.0f), 1, 1},
                       {"_High", ShaderPropertyType::Float, glm::vec4(2.0f), 1, 3},
                       {"_Solo", ShaderPropertyType::Color, glm::vec4(3.0f), 2, 0}},
                      RenderQueue::Opaque);
  Material m(&shader);
  EXPECT_EQ(m.packedParams()[0], glm::vec4(0.5f, 0.5f, 7.0f, 0.5f));
  EXPECT_EQ(m.packedParams()[1], glm::vec4(0.0f, 1.0f, 0.0f, 2.0f));
  m.SetColor("_Tint", glm::vec4(0.25f));
  EXPECT_EQ(m.packedParams()[0], glm::vec4(0.25f, 0.25f, 7.0f, 0.25f)) << "the later float keeps its lane";
  m.SetFloat("_Over", 8.0f);
  EXPECT_EQ(m.packedParams()[0], glm::vec4(0.25f, 0.25f, 8.0f, 0.25f));
  m.SetFloat("_Low", 4.0f);
  EXPECT_EQ(m.packedParams()[1], glm::vec4(0.0f, 4.0f, 0.0f, 2.0f)) << "the other lane stays";
  EXPECT_EQ(m.packedParams()[2], glm::vec4(3.0f)) << "other slots untouched";
  // Each set, by name or by a name looked up once, leaves what packing every slot anew
  // (as a change of shader does) makes.
  const char* names[] = {"_High", "_Tint", "_Solo", "_Low", "_Over", "_Tint"};
  float v = 10.0f;
  for (const char* name : names) {
    Material::PropertyName once(name);
    for (int way = 0; way < 2; ++way) {
      v += 1.0f;
      if (way == 0) {
        m.SetColor(name, glm::vec4(v, v + 0.5f, v + 0.25f, v + 0.75f));
      } else {
        m.SetColor(once, glm::vec4(v, v + 0.5f, v + 0.25f, v + 0.75f));
      }
      Material repacked = m;
      repacked.SetShader(&shader);
      EXPECT_EQ(m.packedParams(), repacked.packedParams()) << name << (way == 0 ? " by name" : " looked up once");
    }
  }
}

TEST(MaterialTest, UnknownShaderNameIsNullAndANullShaderFallsBackToLit) {
  EXPECT_EQ(Shader::Find("NoSuchShader"), nullptr);
  Material m(nullptr);
  ASSERT_NE(m.shader(), nullptr);
  EXPECT_EQ(m.shader()->name(), "Lit");
}

}  // namespace

// A name looked up once sets what the same name sets by look-up, on the material's shader
// of the moment and on a copy (whose values are its own), and passes over to names the
// shader lacks or gives a texture.
TEST(MaterialTest, APropertyNameLookedUpOnceSetsWhatTheNameSets) {
  struct Case {
    const char* name;
    glm::vec4 value;
  };
  const Case cases[] = {{"_ProgressBorder", {0.5f, 0, 0, 0}},
                        {"_Bevel", {0.25f, 0, 0, 0}},
                        {"_FillColor", {0, 0.5f, 1, 1}},
                        {"_NotInTheShader", {3, 0, 0, 0}},
                        {"_MainTex", {2, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Material byName(Shader::Find("Tile")), once(Shader::Find("Tile"));
    Material::PropertyName property(c.name);
    auto same = [&] {
      EXPECT_EQ(once.GetColor(property), byName.GetColor(c.name));
      EXPECT_EQ(once.packedParams(), byName.packedParams());
    };
    byName.SetColor(c.name, c.value);
    once.SetColor(property, c.value);
    same();
    // A copy made after the look-up holds values of its own.
    Material copy = once;
    copy.SetColor(property, c.value * 2.0f);
    same();
    EXPECT_EQ(copy.GetColor(c.name), c.value * 2.0f);
    // Another shader: the name is looked up again there.
    byName.SetShader(Shader::Find("Lit"));
    once.SetShader(Shader::Find("Lit"));
    byName.SetColor(c.name, c.value * 3.0f);
    once.SetColor(property, c.value * 3.0f);
    same();
    byName.SetShader(Shader::Find("Tile"));
    once.SetShader(Shader::Find("Tile"));
    byName.SetFloat(c.name, 0.75f);
    once.SetFloat(property, 0.75f);
    same();
    EXPECT_EQ(once.GetFloat(property), 0.75f);
  }
}
