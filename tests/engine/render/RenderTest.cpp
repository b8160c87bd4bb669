// Drawing into the offscreen context and reading the pixels back.
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/GlContext.h"
#include "tests/support/TempPath.h"

using namespace engine;

namespace {

using testing_render::PixelAt;

// Colour channels within a couple of steps (filtering and rounding differ between drivers).
::testing::AssertionResult RgbNear(glm::ivec4 got, glm::ivec3 want, int tol = 3) {
  // Alpha is not compared, so a caller that cares about it checks it apart. The tolerance is
  // inclusive: with tol 3 a channel wanted at 64 passes from 61 to 67. The first channel outside
  // it ends the loop, but the message still prints all three.
  for (int c = 0; c < 3; ++c) {
    if (std::abs(got[c] - want[c]) > tol) {
      return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want ("
                                           << want.r << ", " << want.g << ", " << want.b << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// GoogleTest builds a new fixture for each test, so objects, lights and ambient colour set by one
// test do not carry into the next. The helpers rely on world being constructed first, which holds
// because it is a member.
struct RenderTest : ::testing::Test {
  testing_render::RenderWorld world;
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so a machine that cannot provide the
    // render world reports skipped tests rather than failed ones.
    if (!world.skipReason.empty()) GTEST_SKIP() << world.skipReason;
  }
  // With zero angles the camera looks along +z, so a position of z = -5 sees the origin. An x
  // angle of 90 turns it to look straight down, which the tests placed above a floor use.
  Camera* MakeCamera(glm::vec3 pos, glm::vec3 euler, glm::vec4 background) {
    GameObject* go = GameObject::Create("Camera");
    auto* c = go->AddComponent<Camera>();
    c->backgroundColor = background;
    go->transform()->SetPosition(pos);
    go->transform()->SetRotation(EulerToQuat(euler));
    return c;
  }
  // Each call makes a new Material, so two renderers from here never start out sharing one. Only
  // the mesh type varies with the last argument; spheres and quads go through the same path.
  MeshRenderer* MakeBox(const char* shader, glm::vec3 pos, glm::vec3 scale, PrimitiveType type = PrimitiveType::Box) {
    GameObject* go = GameObject::Create("Box");
    auto* r = go->AddComponent<MeshRenderer>(Mesh::Primitive(type), std::make_shared<Material>(Shader::Find(shader)));
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale(scale);
    return r;
  }
  Image2D Frame() { return world.Frame(); }
  // Projects a world point to the pixel that covers it, dropping the fraction. The result goes to
  // PixelAt as it is, so both must count from the same corner. Pass a point on the visible
  // surface, not the object's centre: under perspective the two can land on different pixels.
  glm::ivec2 PixelOf(const Camera* cam, glm::vec3 worldPoint) {
    const glm::vec3 s = cam->WorldToScreenPoint(worldPoint);
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
  }
};

TEST_F(RenderTest, RedUnlitBoxInTheMiddleOverTheBlueBackground) {
  Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 1, 1});
  MeshRenderer* box = MakeBox("Unlit/Color", {0, 0, 0}, glm::vec3(1.0f));
  box->material()->SetColor({1, 0, 0, 1});
  const Image2D img = Frame();
  ASSERT_EQ(img.width(), Screen::width());
  // The unit box reaches from z = -0.5 to 0.5 and the camera sits at z = -5, so this is the middle
  // of the face it sees.
  const glm::ivec2 centre = PixelOf(cam, {0, 0, -0.5f});
  EXPECT_TRUE(RgbNear(PixelAt(img, centre.x, centre.y), {255, 0, 0}));
  EXPECT_TRUE(RgbNear(PixelAt(img, 1, 1), {0, 0, 255}));
  EXPECT_TRUE(RgbNear(PixelAt(img, img.width() - 2, img.height() - 2), {0, 0, 255}));
  EXPECT_EQ(world.render->lastFrameDrawCalls(), 1);

  // A box off to the right shows right of centre: the world is not mirrored.
  box->transform()->SetPosition({1.2f, 0, 0});
  // At half scale the near face moves to z = -0.25, which is the depth used for the projected
  // point below.
  box->transform()->SetLocalScale(glm::vec3(0.5f));
  const Image2D moved = Frame();
  const glm::ivec2 right = PixelOf(cam, {1.2f, 0, -0.25f});
  EXPECT_GT(right.x, img.width() / 2);
  EXPECT_TRUE(RgbNear(PixelAt(moved, right.x, right.y), {255, 0, 0}));
  // The same distance on the other side of the middle must show background. Without this check a
  // frame with the box on both sides would pass.
  EXPECT_TRUE(RgbNear(PixelAt(moved, img.width() - 1 - right.x, right.y), {0, 0, 255}));
}

// With no ambient light and a white light hitting the top face head on, the tile's colours should
// reach the frame unshaded, so the cases can compare against pure red and green.
TEST_F(RenderTest, TileFillGrowsFromTheCentreWithTheProgressBorder) {
  Camera* cam = MakeCamera({0, 6, 0}, {90, 0, 0}, {0, 0, 0, 1});
  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<Light>()->color = glm::vec3(1.0f);
  sun->transform()->SetRotation(EulerToQuat({90, 0, 0}));  // straight down
  world.render->ambientLight = glm::vec3(0.0f);
  MeshRenderer* tile = MakeBox("Tile", {0, 0, 0}, {4.0f, 0.2f, 4.0f});
  Material* m = tile->material();
  m->SetColor("_EmptyColor", {0, 1, 0, 1});
  m->SetColor("_FillColor", {1, 0, 0, 1});

  const glm::ivec3 empty{0, 255, 0};
  const glm::ivec3 fill{255, 0, 0};
  // Points on the top face in tile units (-0.5..0.5): centre, halfway out, near a corner.
  struct Case {
    float border;
    glm::vec2 local;
    glm::ivec3 want;
  };
  // The expected values fit a centred square: a point is filled when twice its larger coordinate,
  // sign ignored, is below the border. At border 0.5, (0.15, -0.1) gives 0.3 and is filled, while
  // (-0.4, 0.05) gives 0.8 and is empty. At border 0.9, (0.4, 0.4) gives 0.8 and is filled, though
  // a circle of radius 0.45 would leave it out. Border 0 leaves even the centre empty.
  const Case cases[] = {
      {0.0f, {0.0f, 0.0f}, empty},   {0.0f, {0.4f, 0.4f}, empty},  {0.5f, {0.0f, 0.0f}, fill},
      {0.5f, {0.15f, -0.1f}, fill},  {0.5f, {0.4f, 0.4f}, empty},  {0.5f, {-0.4f, 0.05f}, empty},
      {1.0f, {0.0f, 0.0f}, fill},    {1.0f, {0.45f, -0.45f}, fill}, {0.9f, {0.4f, 0.4f}, fill},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "border " << c.border << " at " << c.local.x << ", " << c.local.y);
    m->SetFloat("_ProgressBorder", c.border);
    const Image2D img = Frame();
    // Tile units times the scale of 4 give world units, so 0.4 becomes 1.6. The top face lies at
    // 0.1, half of the 0.2 height.
    const glm::ivec2 px = PixelOf(cam, {c.local.x * 4.0f, 0.1f, c.local.y * 4.0f});
    EXPECT_TRUE(RgbNear(PixelAt(img, px.x, px.y), c.want));
  }
}

TEST_F(RenderTest, LitSurfacesGetAmbientPlusTheDirectionalLight) {
  Camera* cam = MakeCamera({0, 6, 0}, {90, 0, 0}, {0, 0, 0, 1});
  MeshRenderer* floor = MakeBox("Lit", {0, 0, 0}, {6.0f, 0.2f, 6.0f});
  world.render->ambientLight = glm::vec3(0.25f);
  const glm::ivec2 px = PixelOf(cam, {0, 0.1f, 0});
  // 0.25 of 255 is 63.75, so 64 on a surface that still has its default white.
  EXPECT_TRUE(RgbNear(PixelAt(Frame(), px.x, px.y), {64, 64, 64})) << "ambient only, no light yet";

  GameObject* sun = GameObject::Create("Sun");
  auto* light = sun->AddComponent<Light>();
  light->color = {1.0f, 1.0f, 1.0f};
  light->intensity = 0.5f;
  sun->transform()->SetRotation(EulerToQuat({90, 0, 0}));
  // Head on, the light adds its full intensity: 0.25 + 0.5 = 0.75, and 0.75 of 255 is about 191.
  EXPECT_TRUE(RgbNear(PixelAt(Frame(), px.x, px.y), {191, 191, 191}));
  // Tilted 60 degrees from the normal: half the light.
  sun->transform()->SetRotation(EulerToQuat({30, 0, 0}));
  // The light's share falls to 0.5 * 0.5 = 0.25 while the ambient part stays, so the sum is 0.5,
  // or 128.
  EXPECT_TRUE(RgbNear(PixelAt(Frame(), px.x, px.y), {128, 128, 128}));
  floor->material()->SetColor({1, 0, 0, 1});
  // The surface colour multiplies the whole sum, ambient included, so green and blue drop to zero
  // and red stays at 128.
  EXPECT_TRUE(RgbNear(PixelAt(Frame(), px.x, px.y), {128, 0, 0}));
}

TEST_F(RenderTest, ManyRenderersWithTheirOwnColoursDrawInOneCallPerMeshAndShader) {
  Camera* cam = MakeCamera({0, 40, 0}, {90, 0, 0}, {0, 0, 0, 1});
  (void)cam;
  std::vector<MeshRenderer*> tiles;
  for (int i = 0; i < 300; ++i) {
    // i / 20 is an integer division and gives the row, i % 20 the column. For i = 45 that is row
    // 2, column 5, so x = -12.5 and z = -13.
    MeshRenderer* r = MakeBox("Tile", {(i % 20) * 2.5f - 25.0f, 0, (i / 20) * 2.5f - 18.0f}, {2, 0.2f, 2});
    // material() gives every tile its own instance with differing values, so the single draw call
    // expected below shows that separate materials do not split a batch.
    r->material()->SetColor("_FillColor", {i / 300.0f, 0.5f, 1.0f, 1.0f});
    r->material()->SetFloat("_ProgressBorder", (i % 5) / 4.0f);
    tiles.push_back(r);
  }
  Frame();
  EXPECT_EQ(world.render->lastFrameDrawCalls(), 1);

  std::vector<MeshRenderer*> balls;
  for (int i = 0; i < 20; ++i) balls.push_back(MakeBox("Tile", {i * 1.0f, 1, 0}, glm::vec3(0.5f), PrimitiveType::Sphere));
  MakeBox("Lit", {0, 2, 0}, glm::vec3(1.0f));
  Frame();
  // The balls share the tiles' shader but not their mesh, and the lit box shares their mesh but
  // not their shader. Either difference is enough to need another call.
  EXPECT_EQ(world.render->lastFrameDrawCalls(), 3) << "tiles, balls, and the lit box";

  for (MeshRenderer* b : balls) b->SetEnabled(false);
  tiles[0]->gameObject()->SetActive(false);
  Frame();
  // Disabling all the balls removes their call. Deactivating one tile removes none, because the
  // other 299 still draw together.
  EXPECT_EQ(world.render->lastFrameDrawCalls(), 2);
}

TEST_F(RenderTest, TransparentSurfacesBlendBackToFront) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
  // Made near-first so that drawing in creation order would get the blend wrong.
  MeshRenderer* nearQuad = MakeBox("Unlit/Transparent", {0, 0, 0}, glm::vec3(3.0f), PrimitiveType::Quad);
  nearQuad->material()->SetColor({0, 1, 0, 0.5f});
  // The quad at z = 1 is farther from the camera at z = -5. Blending the two in creation order
  // would give about (0, 64, 128) instead of the expected (0, 128, 64).
  MeshRenderer* farQuad = MakeBox("Unlit/Transparent", {0, 0, 1}, glm::vec3(3.0f), PrimitiveType::Quad);
  farQuad->material()->SetColor({0, 0, 1, 0.5f});
  const Image2D img = Frame();
  // Far blue over black gives (0, 0, 0.5); near green over that gives (0, 0.5, 0.25).
  EXPECT_TRUE(RgbNear(PixelAt(img, img.width() / 2, img.height() / 2), {0, 128, 64}, 4));
}

// Hands over the same quads each time it is asked, so a test changes the overlay by editing the
// list between frames. Quads are appended, which keeps whatever is already in the draw list.
struct TestOverlay : OverlaySource {
  std::vector<Quad2D> quads;
  void CollectOverlay(DrawList2D& out, glm::ivec2) override { out.quads.insert(out.quads.end(), quads.begin(), quads.end()); }
  // Corners run from lower left to lower right, upper right and upper left, and each uv belongs to
  // the corner of the same index, so u grows to the right and v upwards. The image is kept as a
  // bare pointer and must outlive the frames that draw it.
  static Quad2D Rect(glm::vec2 lo, glm::vec2 hi, glm::vec4 color, const Image2D* image = nullptr) {
    Quad2D q;
    q.corners[0] = lo;
    q.corners[1] = {hi.x, lo.y};
    q.corners[2] = hi;
    q.corners[3] = {lo.x, hi.y};
    q.uvs[0] = {0, 0};
    q.uvs[1] = {1, 0};
    q.uvs[2] = {1, 1};
    q.uvs[3] = {0, 1};
    q.color = color;
    q.image = image;
    return q;
  }
};

TEST_F(RenderTest, OverlayQuadsLandOnTheirPixelsWithYUpAndFollowTextureChanges) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
  Image2D twoTone(2, 1, 0xff0000ffu);
  twoTone.SetPixel(1, 0, 0, 0, 255, 255);
  // Without blending between texels each half of the textured quad is one flat colour: x from 30
  // to 46 shows the left pixel and 46 to 62 the right one.
  twoTone.filterLinear = false;
  TestOverlay overlay;
  OverlaySource::Register(&overlay);
  overlay.quads = {TestOverlay::Rect({4, 20}, {20, 40}, {0, 1, 0, 1}),
                   TestOverlay::Rect({30, 4}, {62, 20}, {1, 1, 1, 1}, &twoTone),
                   TestOverlay::Rect({4, 2}, {20, 12}, {1, 1, 1, 0.5f})};
  Image2D img = Frame();
  // The scene has no renderers, so every call comes from the overlay. The third quad is plain like
  // the first, but the textured one between them keeps the two from sharing a call.
  EXPECT_EQ(world.render->lastFrameDrawCalls(), 3) << "plain, textured, plain: three runs";
  EXPECT_TRUE(RgbNear(PixelAt(img, 12, 30), {0, 255, 0}));
  EXPECT_TRUE(RgbNear(PixelAt(img, 12, img.height() - 1 - 30), {0, 0, 0})) << "y must be up";
  EXPECT_TRUE(RgbNear(PixelAt(img, 36, 12), {255, 0, 0}));
  EXPECT_TRUE(RgbNear(PixelAt(img, 56, 12), {0, 0, 255}));
  EXPECT_TRUE(RgbNear(PixelAt(img, 12, 6), {128, 128, 128}, 4)) << "alpha blended over black";

  twoTone.SetPixel(0, 0, 255, 255, 0, 255);  // the version grows: upload again
  img = Frame();
  EXPECT_TRUE(RgbNear(PixelAt(img, 36, 12), {255, 255, 0}));

  // The overlay is a local registered by address, so it is taken out before it goes out of scope.
  // The next frame must no longer show its green quad.
  OverlaySource::Unregister(&overlay);
  img = Frame();
  EXPECT_TRUE(RgbNear(PixelAt(img, 12, 30), {0, 0, 0}));
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheFrameTheRightWayUp) {
  Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 1, 1});
  // The box spans y from 0.8 to 1.6, all above the view's middle, so an image saved upside down
  // would swap the two pixels compared at the end.
  MeshRenderer* box = MakeBox("Unlit/Color", {0, 1.2f, 0}, glm::vec3(0.8f));  // upper half only
  box->material()->SetColor({1, 0, 0, 1});
  world.render->Render();
  auto path = test_support::UniqueTempPath("tl_render_screenshot");
  path += ".png";
  std::string why;
  ASSERT_TRUE(world.render->SaveScreenshot(path.string(), &why)) << why;
  auto shot = LoadImage2D(path.string(), &why);
  // Removed before the load is asserted, so a failed load does not leave the file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(shot) << why;
  ASSERT_EQ(shot->width(), Screen::width());
  ASSERT_EQ(shot->height(), Screen::height());
  const glm::ivec2 up = PixelOf(cam, {0, 1.2f, -0.4f});
  EXPECT_TRUE(RgbNear(PixelAt(*shot, up.x, up.y), {255, 0, 0}));
  EXPECT_TRUE(RgbNear(PixelAt(*shot, up.x, shot->height() - 1 - up.y), {0, 0, 255}));
  EXPECT_EQ(PixelAt(*shot, 0, 0).a, 255);

  // The error must name the path that could not be written. The text left in why by earlier calls
  // does not contain it, so the check cannot pass on an old message.
  EXPECT_FALSE(world.render->SaveScreenshot("/no/such/dir/shot.png", &why));
  EXPECT_NE(why.find("/no/such/dir/shot.png"), std::string::npos) << why;
}

// Phones and the web have GL ES 3.0: every built-in shader must build there too.
TEST(RenderOnGles, BuiltInShadersBuildAndDrawOnAnEsContext) {
  WindowOptions o;
  o.offscreen = true;
  // This is only a preference: the window may still open with another kind of context, which is
  // why gles() is asked before going on.
  o.preferGles = true;
  o.width = 64;
  o.height = 48;
  std::string why;
  auto window = Window::Open(o, &why);
  if (!window) GTEST_SKIP() << "no offscreen window: " << why;
  if (!window->gles()) GTEST_SKIP() << "no GL ES context here: " << window->glVersion();
  {
    // The inner block ends the engine while the window, and with it the context, still exists.
    Engine engine;
    auto& render = engine.GetSubsystem<RenderSystem>();
    ASSERT_TRUE(render.AttachContext(&why)) << why;
    GameObject* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = {0, 0, 1, 1};
    camGo->transform()->SetPosition({0, 0, -5});
    GameObject::Create("Sun")->AddComponent<Light>();
    const char* shaders[] = {"Lit", "Tile", "Unlit/Color", "Unlit/Transparent"};
    for (int i = 0; i < 4; ++i) {
      GameObject* go = GameObject::Create(shaders[i]);
      auto* r = go->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box),
                                               std::make_shared<Material>(Shader::Find(shaders[i])));
      // The four boxes stand at x = -1.5, -0.5, 0.5 and 1.5 in a row below the middle, which
      // leaves the space above free for the red box.
      go->transform()->SetPosition({-1.5f + i, -1, 0});
      go->transform()->SetLocalScale(glm::vec3(0.5f));
      (void)r;
    }
    MeshRenderer* red = GameObject::Create("Red")->AddComponent<MeshRenderer>(
        Mesh::Primitive(PrimitiveType::Box), std::make_shared<Material>(Shader::Find("Unlit/Color")));
    red->material()->SetColor({1, 0, 0, 1});
    red->transform()->SetPosition({0, 1, 0});
    TestOverlay overlay;
    overlay.quads = {TestOverlay::Rect({0, 0}, {4, 4}, {0, 1, 0, 1})};
    OverlaySource::Register(&overlay);
    render.Render();
    // The red box adds no call of its own, since it shares mesh and shader with the "Unlit/Color"
    // box in the row. Only this scene's light brings in the shadow map call.
    EXPECT_EQ(render.lastFrameDrawCalls(), 6)
        << "the shadow map (one mesh), three opaque shaders, the transparent one, the overlay";
    Image2D img;
    ASSERT_TRUE(render.ReadPixels(img));
    const glm::vec3 p = cam->WorldToScreenPoint({0, 1, -0.5f});
    EXPECT_TRUE(RgbNear(PixelAt(img, static_cast<int>(p.x), static_cast<int>(p.y)), {255, 0, 0}));
    EXPECT_TRUE(RgbNear(PixelAt(img, 1, 1), {0, 255, 0}));
    // The overlay's square sits in the lower left corner, so the upper left must still be
    // background; a flipped y would turn it green.
    EXPECT_TRUE(RgbNear(PixelAt(img, 1, img.height() - 2), {0, 0, 255}));
    EXPECT_GE(render.activeMsaaSamples(), 1) << "multisampled, or straight into the window when it cannot be";
  }
}

TEST(RenderWithoutContext, EveryCallIsAHarmlessNoOp) {
  Engine engine;
  auto& render = engine.GetSubsystem<RenderSystem>();
  GameObject::Create("Camera")->AddComponent<Camera>();
  GameObject::Create("Box")->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box),
                                                        std::make_shared<Material>());
  // The camera and the box give each tick something to draw, so the zero frame count below comes
  // from the context that was never attached and not from an empty scene.
  for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60.0f);
  EXPECT_FALSE(render.hasContext());
  EXPECT_EQ(render.framesRendered(), 0);
  Image2D img;
  EXPECT_FALSE(render.ReadPixels(img));
  std::string why;
  EXPECT_FALSE(render.SaveScreenshot("never.png", &why));
  EXPECT_NE(why.find("no GL context"), std::string::npos) << why;
  // A refused screenshot must not leave an empty file behind either.
  EXPECT_FALSE(std::filesystem::exists("never.png"));
}

}  // namespace
