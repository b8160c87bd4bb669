// Start-up: the default frame rate, the boot loader that applies the build settings once,
// and the boot overlay that clears itself.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/DefaultFrameRate.h"
#include "game/levels/Loader.h"
#include "game/levels/LoaderCanvas.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class BootTest : public ::testing::Test {
 protected:
  BootTest() { engine::Application::SetTargetFrameRate(-1); }
  ~BootTest() override { engine::Application::SetTargetFrameRate(-1); }
  // A first scene with or without a loader; the start-up hook runs after it is built.
  void StartWith(const Tarnkit::BuildSettings* settings) {
    engine.RegisterScene(0, "Splash", [settings](engine::Engine&) {
      if (settings) engine::GameObject::Create("Loader")->AddComponent<Tarnkit::Loader>()->buildSettings = settings;
    });
    engine.RegisterScene(1, "Next", [](engine::Engine&) {});
    engine.LoadScene(0);
    DefaultFrameRate::SetDefaultFrameRate();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  engine::Engine engine;
};

TEST_F(BootTest, WithoutALoaderTheFrameRateStays65) {
  StartWith(nullptr);
  Frames(3);
  EXPECT_EQ(engine::Application::targetFrameRate(), 65);
}

TEST_F(BootTest, TheLoaderAppliesItsSettingsOnceAndSurvivesLoads) {
  Tarnkit::BuildSettings settings;
  EXPECT_EQ(settings.targetFPS, 60) << "a new asset";
  settings.targetFPS = 30;
  StartWith(&settings);
  EXPECT_EQ(engine::Application::targetFrameRate(), 65) << "the hook runs before the first frame";
  Frames(1);
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  auto* loader = engine.scene().FindObjectOfType<Tarnkit::Loader>();
  ASSERT_NE(loader, nullptr);
  EXPECT_TRUE(loader->isGameLoaded);

  settings.targetFPS = 45;
  loader->LoadGameScene();
  EXPECT_EQ(engine::Application::targetFrameRate(), 30) << "a second call changes nothing";
  engine.LoadScene(1);
  Frames(2);
  EXPECT_EQ(engine.scene().FindObjectOfType<Tarnkit::Loader>(), loader) << "kept across loads";

  // A loader made in a later scene applies its own settings, once.
  Tarnkit::BuildSettings later;
  later.targetFPS = 50;
  engine::GameObject::Create("LaterLoader")->AddComponent<Tarnkit::Loader>()->buildSettings = &later;
  Frames(1);
  EXPECT_EQ(engine::Application::targetFrameRate(), 50);
}

TEST_F(BootTest, TheBootOverlayIsInvisibleAtOnceAndGoneATenthOfASecondLater) {
  engine.RegisterScene(1, "Next", [](engine::Engine&) {});
  engine::GameObject* overlay = engine::GameObject::CreateWith<engine::RectTransform>("BootOverlay");
  auto* group = overlay->AddComponent<engine::CanvasGroup>();
  overlay->AddComponent<Tarnkit::LoaderCanvas>()->canvasGroup = group;
  const engine::Ref<engine::GameObject> handle(overlay);
  EXPECT_EQ(group->alpha(), 1.0f);
  Frames(1);
  EXPECT_EQ(group->alpha(), 0.0f) << "from its first frame on";
  engine.LoadScene(1);  // it survives a load meanwhile
  Frames(1);
  ASSERT_TRUE(handle);
  group->SetAlpha(1.0f);
  // 0.1 s is six frames at 60 Hz from its first: five of them have passed here.
  Frames(3);
  EXPECT_TRUE(handle) << "still there before 0.1 s";
  Frames(2);
  EXPECT_FALSE(handle);
}

}  // namespace
