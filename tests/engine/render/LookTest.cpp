// The renderer's looks, read back as pixels: the light's shadow map (and when it is kept),
// the tiles' bevelled rim, multisampled edges and the gradient background.
#include <functional>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/GlContext.h"

using namespace engine;

namespace {

glm::ivec4 PixelAt(const Image2D& img, glm::ivec2 p) { return testing_render::PixelAt(img, p.x, p.y); }

struct LookTest : ::testing::Test {
  testing_render::RenderWorld world;
  Camera* cam = nullptr;
  Light* sun = nullptr;

  void SetUp() override {
    if (!world.skipReason.empty()) GTEST_SKIP() << world.skipReason;
    world.render->ambientLight = glm::vec3(0.2f);
  }
  void LookDown(float height) {
    GameObject* go = GameObject::Create("Camera");
    cam = go->AddComponent<Camera>();
    cam->backgroundColor = {0, 0, 0, 1};
    go->transform()->SetPosition({0, height, 0});
    go->transform()->SetRotation(EulerToQuat({90, 0, 0}));
  }
  void Sun(glm::vec3 euler, float strength = 1.0f) {
    GameObject* go = GameObject::Create("Sun");
    sun = go->AddComponent<Light>();
    sun->color = glm::vec3(1.0f);
    sun->shadowStrength = strength;
    go->transform()->SetRotation(EulerToQuat(euler));
  }
  MeshRenderer* Box(const char* shader, glm::vec3 pos, glm::vec3 scale, glm::vec4 color = glm::vec4(0.5f, 0.5f, 0.5f, 1)) {
    GameObject* go = GameObject::Create("Box");
    auto* r = go->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box),
                                             std::make_shared<Material>(Shader::Find(shader)));
    r->material()->SetColor(color);
    r->material()->SetColor("_EmptyColor", color);
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale(scale);
    return r;
  }
  // A grey floor that only receives and a block floating 2 above its top; the sun comes
  // in at 60 degrees from behind the camera's top edge.
  MeshRenderer* BlockOverFloor(MeshRenderer** floorOut = nullptr) {
    LookDown(12.0f);
    Sun({60, 0, 0});
    MeshRenderer* floor = Box("Lit", {0, 0, 0}, {14, 0.2f, 14});
    floor->castsShadows = false;
    if (floorOut) *floorOut = floor;
    return Box("Lit", {0, 2.1f, 0}, glm::vec3(1.0f));
  }
  Image2D Frame() { return world.Frame(); }
  glm::ivec2 PixelOf(glm::vec3 p) const {
    const glm::vec3 s = cam->WorldToScreenPoint(p);
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
  }
  int Red(const Image2D& img, glm::vec3 p) const { return PixelAt(img, PixelOf(p)).r; }
};

// The block's shadow lands beside it on the floor, where the camera sees it.
TEST_F(LookTest, ACastersShadowDarkensTheFloorWhereTheLightIsBlockedAndNowhereElse) {
  MeshRenderer* block = BlockOverFloor();
  // The block's centre is 2 above the floor's top; along the light that lands 2/tan 60 on.
  const glm::vec3 inShadow{0, 0.1f, 2.0f / std::tan(glm::radians(60.0f))};
  const glm::vec3 besideShadow{2.5f, 0.1f, inShadow.z};
  const glm::vec3 beforeBlock{0, 0.1f, -2.5f};
  // Floor in the light: 0.5 x (0.2 + sin 60); in full shadow only the ambient: 0.5 x 0.2.
  const int lit = static_cast<int>(0.5f * (0.2f + std::sin(glm::radians(60.0f))) * 255.0f);
  const int dark = static_cast<int>(0.5f * 0.2f * 255.0f);

  struct Case {
    const char* what;
    bool casts;
    float strength;
    int shadowed;  // expected red at inShadow
  };
  const Case cases[] = {
      {"full shadow", true, 1.0f, dark},
      {"half strength", true, 0.5f, (lit + dark) / 2},
      {"shadows off at the light", true, 0.0f, lit},
      {"the block casts none", false, 1.0f, lit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    block->castsShadows = c.casts;
    sun->shadowStrength = c.strength;
    const Image2D img = Frame();
    EXPECT_NEAR(Red(img, inShadow), c.shadowed, 6);
    EXPECT_NEAR(Red(img, besideShadow), lit, 4) << "beside the shadow the floor is lit";
    EXPECT_NEAR(Red(img, beforeBlock), lit, 4) << "on the light's side of the block too";
    // The block's own top faces the light: never shadowed by itself.
    EXPECT_GT(Red(img, {0, 2.6f, 0}), lit - 5);
  }
}

TEST_F(LookTest, ShadowsFollowTheCasterAsItMoves) {
  MeshRenderer* block = BlockOverFloor();
  const float reach = 2.0f / std::tan(glm::radians(60.0f));
  const int before = Red(Frame(), {3.0f, 0.1f, reach});
  block->transform()->SetPosition({3.0f, 2.1f, 0});
  const Image2D img = Frame();
  EXPECT_LT(Red(img, {3.0f, 0.1f, reach}), before - 30) << "the shadow moved under the new place";
  EXPECT_GT(Red(img, {0, 0.1f, reach}), Red(img, {3.0f, 0.1f, reach}) + 30) << "and left the old one";
}

// The map is kept while nothing it shows changed. Each change is judged twice: whether the
// map was drawn again, and whether the frame matches one drawn from scratch (a new context
// state has no map to keep), so a map kept when it should not be shows as a wrong picture.
TEST_F(LookTest, TheShadowMapIsDrawnAgainExactlyWhenACasterTheLightOrItsSizeChanged) {
  MeshRenderer* floor = nullptr;
  MeshRenderer* block = BlockOverFloor(&floor);
  GameObject* holder = GameObject::Create("Holder");
  MeshRenderer* held = Box("Lit", {-3, 2.1f, -3}, glm::vec3(0.8f));
  held->transform()->SetParent(holder->transform());
  MeshRenderer* added = nullptr;
  RenderSystem& render = *world.render;

  struct Case {
    const char* what;
    std::function<void()> change;
    bool redraws;
  };
  const Case cases[] = {
      {"nothing changed", [] {}, false},
      {"a caster moved", [&] { block->transform()->SetPosition({1, 2.1f, 0}); }, true},
      {"a caster set again to where it is", [&] { block->transform()->SetPosition({1, 2.1f, 0}); }, false},
      {"a caster turned", [&] { block->transform()->SetRotation(EulerToQuat({0, 30, 0})); }, true},
      {"a caster scaled", [&] { block->transform()->SetLocalScale(glm::vec3(1.4f)); }, true},
      {"a caster's parent moved", [&] { holder->transform()->SetPosition({0.5f, 0, 1}); }, true},
      {"a receiver that casts none moved", [&] { floor->transform()->SetPosition({0.3f, 0, 0}); }, false},
      {"the camera moved", [&] { cam->transform()->SetPosition({0.5f, 12, 0}); }, false},
      {"the shadow's strength changed", [&] { sun->shadowStrength = 0.6f; }, false},
      {"the light turned", [&] { sun->transform()->SetRotation(EulerToQuat({50, 15, 0})); }, true},
      {"a caster added", [&] { added = Box("Lit", {3, 1.5f, -2}, glm::vec3(0.7f)); }, true},
      {"a caster's renderer disabled", [&] { held->SetEnabled(false); }, true},
      {"and enabled again", [&] { held->SetEnabled(true); }, true},
      {"a caster stopped casting", [&] { block->castsShadows = false; }, true},
      {"and casts again", [&] { block->castsShadows = true; }, true},
      {"a caster's mesh edited", [&] {
         auto mesh = Mesh::CreateBox();
         added->SetMesh(mesh);
         render.Render();  // drawn with the fresh mesh
         for (glm::vec3& p : mesh->positions) p.y *= 3.0f;
         mesh->RecalculateBounds();
         mesh->MarkChanged();
       }, true},
      {"a caster's object deactivated", [&] { held->gameObject()->SetActive(false); }, true},
      {"a caster destroyed", [&] { world.engine->DestroyImmediate(added->gameObject()); }, true},
      {"the map's size changed", [&] { render.shadowMapSize = 512; }, true},
  };
  Frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const int before = render.shadowMapRedraws();
    const Image2D kept = Frame();
    EXPECT_EQ(render.shadowMapRedraws() - before, c.redraws ? 1 : 0);
    render.DetachContext();
    ASSERT_TRUE(render.AttachContext());
    const Image2D fresh = Frame();
    EXPECT_EQ(render.shadowMapRedraws(), 1) << "a new context state draws its map";
    EXPECT_TRUE(kept.pixels() == fresh.pixels()) << "the frame differs from one drawn from scratch";
  }
}

// Under a light from straight above a flat top is evenly lit; the bevel rolls the rim's
// normals away from the light, so the rim is darker than the middle, and by as much on
// every edge.
TEST_F(LookTest, TheTileBevelShadesTheRimOfTheTopAndLeavesTheMiddleFlat) {
  LookDown(6.0f);
  Sun({90, 0, 0}, 0.0f);
  const glm::vec4 grey{0.6f, 0.6f, 0.6f, 1};  // lit from above stays below white
  MeshRenderer* tile = Box("Tile", {0, 0, 0}, {4, 0.2f, 4}, grey);
  tile->material()->SetColor("_FillColor", grey);
  const glm::vec3 middle{0.0f, 0.1f, 0.0f};
  const glm::vec3 rims[] = {{1.95f, 0.1f, 0.0f}, {-1.95f, 0.1f, 0.0f}, {0.0f, 0.1f, 1.95f}, {0.0f, 0.1f, -1.95f}};
  const glm::vec3 insideRim{1.5f, 0.1f, 0.0f};  // beyond a 0.4 bevel from the edge

  tile->material()->SetFloat("_Bevel", 0.0f);
  Image2D img = Frame();
  for (const glm::vec3& r : rims) EXPECT_NEAR(Red(img, r), Red(img, middle), 3) << "no bevel: flat to the edge";

  tile->material()->SetFloat("_Bevel", 0.4f);
  img = Frame();
  const int mid = Red(img, middle);
  for (const glm::vec3& r : rims) EXPECT_LT(Red(img, r), mid - 25) << "rim at " << r.x << ", " << r.z;
  EXPECT_NEAR(Red(img, rims[0]), Red(img, rims[2]), 6) << "the same roll on every edge";
  EXPECT_NEAR(Red(img, insideRim), mid, 3);
}

// A white square turned 30 degrees over black: with multisampling its edge pixels are
// partly covered (greys); without, every pixel is black or white.
TEST_F(LookTest, MultisamplingSmoothsEdgesWhenTheContextOffersSamples) {
  GameObject* go = GameObject::Create("Camera");
  cam = go->AddComponent<Camera>();
  cam->backgroundColor = {0, 0, 0, 1};
  go->transform()->SetPosition({0, 0, -5});
  MeshRenderer* square = Box("Unlit/Color", {0, 0, 0}, glm::vec3(2.0f), {1, 1, 1, 1});
  square->transform()->SetRotation(EulerToQuat({0, 0, 30}));
  auto greys = [](const Image2D& img) {
    int n = 0;
    for (size_t i = 0; i < img.pixels().size(); i += 4) n += img.pixels()[i] > 30 && img.pixels()[i] < 225;
    return n;
  };
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);

  world.render->msaaSamples = 1;
  EXPECT_EQ(greys(Frame()), 0);
  EXPECT_EQ(world.render->activeMsaaSamples(), 1);

  world.render->msaaSamples = 4;
  const Image2D img = Frame();
  if (most < 2) GTEST_SKIP() << "this context has no multisampling";
  EXPECT_EQ(world.render->activeMsaaSamples(), std::min(4, static_cast<int>(most)));
  EXPECT_GT(greys(img), 20) << "the square's four edges are smoothed";
  EXPECT_EQ(PixelAt(img, {img.width() / 2, img.height() / 2}).r, 255) << "the resolve keeps the inside";
}

// A browser's glGetError waits for its GPU process, so the frame asks it only when a new
// target is first resolved, never on the frames after.
int errorQueries = 0;
GLenum (*realGetError)() = nullptr;
GLenum CountingGetError() {
  ++errorQueries;
  return realGetError();
}

TEST_F(LookTest, ErrorsAreAskedOnlyOnANewTargetsFirstResolve) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  if (most < 2) GTEST_SKIP() << "this context has no multisampling";
  LookDown(5.0f);
  Box("Unlit/Color", {0, 0, 0}, glm::vec3(1.0f));
  world.render->msaaSamples = 4;
  glGetError();  // resolves epoxy's pointer to the driver's function, which is kept
  realGetError = epoxy_glGetError;
  epoxy_glGetError = CountingGetError;
  auto queriesOver = [&](int frames) {
    errorQueries = 0;
    for (int i = 0; i < frames; ++i) world.render->Render();
    return errorQueries;
  };
  queriesOver(1);  // a target of this size and sample count comes into being
  const int steady = queriesOver(10);
  world.render->msaaSamples = 2;
  const int renewed = queriesOver(1);
  epoxy_glGetError = realGetError;
  EXPECT_EQ(steady, 0);
  EXPECT_GE(renewed, 1) << "a new target's resolve is still checked";
  EXPECT_EQ(world.render->activeMsaaSamples(), 2);
}

TEST_F(LookTest, AGradientBackgroundRunsFromTheTopColourToTheBottomColour) {
  LookDown(5.0f);
  cam->clearFlags = CameraClearFlags::Gradient;
  cam->backgroundColor = {1, 0, 0, 1};
  cam->backgroundBottomColor = {0, 0, 1, 1};
  const Image2D img = Frame();
  const glm::ivec4 top = PixelAt(img, {img.width() / 2, img.height() - 1});
  const glm::ivec4 middle = PixelAt(img, {img.width() / 2, img.height() / 2});
  const glm::ivec4 bottom = PixelAt(img, {img.width() / 2, 0});
  EXPECT_GT(top.r, 245);
  EXPECT_LT(top.b, 10);
  EXPECT_GT(bottom.b, 245);
  EXPECT_LT(bottom.r, 10);
  EXPECT_NEAR(middle.r, 128, 8);
  EXPECT_NEAR(middle.b, 128, 8);
  // Things drawn after it still take the depth test: a box in front shows over it.
  MeshRenderer* box = Box("Unlit/Color", {0, 0, 0}, glm::vec3(1.0f), {0, 1, 0, 1});
  (void)box;
  EXPECT_EQ(PixelAt(Frame(), PixelOf({0, 0.5f, 0})).g, 255);
}

}  // namespace

// Each frame starts from its clears, never from what the last one left: the first camera's
// clear may stand in for the frame's own only where it covers the whole surface, and a
// gradient, which clears only depth under it, must still leave no colour or depth behind.
TEST_F(LookTest, EveryFrameStartsFromItsClearsNotFromTheLastFrame) {
  struct Case {
    const char* name;
    CameraClearFlags clear;
    glm::vec4 rect;
    int samples;
  };
  const Case cases[] = {
      {"solid colour", CameraClearFlags::SolidColor, {0, 0, 1, 1}, 4},
      {"gradient", CameraClearFlags::Gradient, {0, 0, 1, 1}, 4},
      {"gradient, no samples", CameraClearFlags::Gradient, {0, 0, 1, 1}, 1},
      {"left half", CameraClearFlags::SolidColor, {0, 0, 0.5f, 1}, 4},
  };
  LookDown(5.0f);
  cam->backgroundBottomColor = {0.2f, 0.6f, 0.2f, 1};
  MeshRenderer* box = Box("Unlit/Color", {0, -40, 0}, glm::vec3(2.0f), {1, 1, 1, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cam->clearFlags = c.clear;
    cam->rect = c.rect;
    world.render->msaaSamples = c.samples;
    world.render->fallbackClearColor = {0, 0, 1, 1};
    // Near the big box's edge: background once the box is small and far.
    const glm::vec3 edge{0.8f, 1.0f, 0.0f};
    box->transform()->SetPosition({0, -40, 0});
    const glm::ivec4 background = PixelAt(Frame(), PixelOf(edge));

    box->transform()->SetPosition({0, 0, 0});
    box->transform()->SetLocalScale(glm::vec3(2.0f));
    ASSERT_EQ(PixelAt(Frame(), PixelOf(edge)).r, 255) << "the big box covers the edge point";

    // Farther and smaller: it shows only if the big box's depth was cleared.
    box->transform()->SetPosition({0, -2, 0});
    box->transform()->SetLocalScale(glm::vec3(1.0f));
    world.render->fallbackClearColor = {1, 0, 0, 1};
    const Image2D img = Frame();
    EXPECT_EQ(PixelAt(img, PixelOf({0, -1.5f, 0})).r, 255) << "the small box passes the depth test";
    EXPECT_EQ(PixelAt(img, PixelOf(edge)), background) << "no colour is left from the big box";
    const glm::ivec4 outside = PixelAt(img, {img.width() * 3 / 4, img.height() / 2});
    if (c.rect.z < 1) {
      EXPECT_EQ(outside, glm::ivec4(255, 0, 0, 255)) << "outside the camera: this frame's clear";
    }
  }
}
