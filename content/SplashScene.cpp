/*
 * Sets up the first scene of a run and the loading cover that later level changes reuse. Boot
 * prepares the process-wide state and loads the scene by its index; BuildSplashScene then fills it
 * with the logo art, the boot overlay, the loader and the loading screen. That screen is handed
 * both to the loading manager and to the splash controller, so it has to be built before either is
 * wired. Several components receive addresses of data in Flow(), which must therefore stay in
 * place while they live.
 */
#include "content/SplashScene.h"

#include <cmath>

#include "content/ArenaArt.h"
#include "content/CanvasOrder.h"
#include "content/FlowData.h"
#include "content/FlowWidgets.h"
#include "content/GameplayScene.h"
#include "content/SplashLogo.h"
#include "content/Texts.h"
#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/render/Image2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UISystem.h"
#include "framework/loading/LoadingManager.h"
#include "game/flow/DefaultLoadingScreen.h"
#include "game/flow/LevelSelection.h"
#include "game/flow/PauseGameHelper.h"
#include "game/flow/SplashScreenController.h"
#include "game/levels/DefaultFrameRate.h"
#include "game/levels/Loader.h"
#include "game/levels/SaveManager.h"
#include "game/levels/LoaderCanvas.h"

namespace content {

using engine::GameObject;
using namespace ui;

namespace {

constexpr glm::vec4 kCover{0.09f, 0.11f, 0.2f, 1.0f};
constexpr float kHoleSize = 500.0f;  // canvas units at scale 1; 5x covers a 9:16 screen's diagonal

// The loading mask: a square in the cover colour with a clear round hole, so the cover
// closes on the game as it shrinks.
const engine::Image2D& HoleImage() {
  static engine::Image2D image = [] {
    constexpr int kSize = 256;
    engine::Image2D img(kSize, kSize, 0);
    const float r = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
        // With r = 128 the alpha is 0 up to a distance of 126.5, 0.5 at 127 and 1 from 127.5 on.
        // The pixels in the middle of an edge lie just beyond 127.5, so the picture's whole border
        // is opaque and the hole never reaches it.
        const float a = std::clamp(d - (r - 1.5f), 0.0f, 1.0f);  // a pixel of antialiasing
        // White, so that the image's tint alone decides the colour of the cover.
        img.SetPixel(x, y, 255, 255, 255, static_cast<uint8_t>(a * 255.0f));
      }
    }
    img.name = "LoadingHole";
    return img;
  }();
  return image;
}

// Builds the cover as a square with a hole, four side bars and the captions for the closed state,
// and returns it inactive. LoadingMaskFrame gets the mask, the bars and the captions to work with.
DefaultLoadingScreen* BuildLoadingScreen() {
  GameObject* canvasObject = GameObject::CreateWith<engine::RectTransform>("LoadingScreen");
  canvasObject->AddComponent<engine::Canvas>()->SetSortingOrder(CanvasOrder::kLoading);
  auto* screen = canvasObject->AddComponent<DefaultLoadingScreen>();
  GameObject* mask = Box("Mask", canvasObject->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {kHoleSize, kHoleSize});
  Fill(mask, kCover)->SetSprite(&HoleImage());
  // Starts at the largest scale, with the hole wide open.
  mask->transform()->SetLocalScale(glm::vec3(screen->maxScale));
  screen->mask = mask->transform();
  auto* frame = canvasObject->AddComponent<LoadingMaskFrame>();
  frame->mask = mask->transform();
  const char* names[4] = {"Left", "Right", "Bottom", "Top"};
  for (int i = 0; i < 4; ++i) {
    // The bars are created without a size, and stored in the order of the names above.
    GameObject* bar = Box(names[i], canvasObject->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    Fill(bar, kCover);
    frame->bars[i] = bar;
  }
  GameObject* closed = Stretch("Closed", canvasObject->transform());
  Label(Box("Title", closed->transform(), {0.5f, 0.5f}, {0.0f, 60.0f}, {1000.0f, 170.0f}),
        Flow().buildSettings.gameName, 120.0f);
  GameObject* loading = Box("Loading", closed->transform(), {0.5f, 0.5f}, {0.0f, -90.0f}, {800.0f, 90.0f});
  Label(loading, Tx(TextId::kLoading), 60.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.7f));
  loading->AddComponent<PulsingText>();
  frame->closedContent = closed;
  canvasObject->SetActive(false);  // the loading manager shows it
  return screen;
}

// A full-screen cover in the same colour as the loading mask; its CanvasGroup goes to
// LoaderCanvas, which can thus act on the whole overlay at once.
void BuildBootOverlay() {
  GameObject* canvasObject = GameObject::CreateWith<engine::RectTransform>("BootOverlay");
  canvasObject->AddComponent<engine::Canvas>()->SetSortingOrder(CanvasOrder::kBoot);
  Fill(Stretch("Cover", canvasObject->transform()), kCover);
  auto* group = canvasObject->AddComponent<engine::CanvasGroup>();
  canvasObject->AddComponent<Tarnkit::LoaderCanvas>()->canvasGroup = group;
}

// The sky of the arena behind the logo board, the game's name under it.
void BuildSplashArt() {
  // The image below is given this picture's address, so it is static: it outlives the canvas and
  // is made once, however often the scene is built.
  static const engine::Image2D sky = MakeGradientPicture(ArenaArt::kSkyTop, ArenaArt::kSkyBottom);
  GameObject* canvasObject = GameObject::CreateWith<engine::RectTransform>("SplashCanvas");
  canvasObject->AddComponent<engine::Canvas>();
  Fill(Stretch("Background", canvasObject->transform()), glm::vec4(1.0f))->SetSprite(&sky);
  BuildSplashLogo(canvasObject->transform(), {0.0f, 300.0f}, 160.0f);
  ShadowLabel(Box("Title", canvasObject->transform(), {0.5f, 0.5f}, {0.0f, -80.0f}, {1000.0f, 180.0f}),
              Flow().buildSettings.gameName, 130.0f);
  Label(Box("Studio", canvasObject->transform(), {0.5f, 0.0f}, {0.0f, 160.0f}, {900.0f, 80.0f}),
        Flow().buildSettings.companyName, 52.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));
}

}  // namespace

void BuildSplashScene(engine::Engine& engine) {
  EnsureGameConfigured();
  engine.GetSubsystem<engine::UISystem>();
  EnsureSaveManager();
  LevelSelection::SetLevelSettings(GameLevelSettings());

  BuildSplashArt();
  BuildBootOverlay();
  GameObject* loader = GameObject::Create("Loader");
  // The loader points at the shared build settings and has no copy of its own.
  loader->AddComponent<Tarnkit::Loader>()->buildSettings = &Flow().buildSettings;

  DefaultLoadingScreen* screen = BuildLoadingScreen();
  // Every later level change shows the same screen (the manager keeps it across loads).
  Framework::LoadingManager::GetOrCreate()->defaultSettings.loadingScreen = screen;
  auto* splash = GameObject::Create("SplashScreenController")->AddComponent<SplashScreenController>();
  splash->m_levelCollection = &Flow().levels;
  splash->m_splashLoadingScreen = screen;
}

void Boot(engine::Engine& engine) {
  PauseGameHelper::ForceUnpauseGame();
  Tarnkit::SaveManager::writeInBackground = true;  // no frame of play waits for the disk
  StartTexts();  // before any scene: every caption reads the table
  // Texts must be started by now, because building the splash scene already looks up the loading
  // caption.
  engine.LoadScene(kSplashSceneIndex);
  DefaultFrameRate::SetDefaultFrameRate();
}

}  // namespace content
