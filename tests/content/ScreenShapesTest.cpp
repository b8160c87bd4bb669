// The game on every phone shape, from 4:3 to 21:9 both ways up, on small and on the widest
// levels: the camera shows the whole arena, the menu's and the HUD's boxes stay on screen,
// apart from each other and off the arena's tiles, and so does the stick at rest.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/FlowData.h"
#include "content/GameplayScene.h"
#include "content/LevelBounds.h"
#include "content/ScreenLayout.h"
#include "content/SplashScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "framework/Verbose.h"
#include "framework/ui/UINode.h"
#include "framework/windows/Window.h"
#include "game/flow/GameController.h"
#include "game/flow/GameLevelInfo.h"
#include "game/flow/GameWindowDirectory.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SaveManager.h"
#include "tests/e2e/FlowDriver.h"
#include "tests/support/TempPath.h"

namespace {

struct Shape {
  int width, height;
};
// Portrait phones and tablets first (the game's own way up), then the same shapes on their side.
constexpr Shape kShapes[] = {{768, 1024}, {540, 960}, {444, 960}, {720, 1600}, {1080, 2520},
                             {1024, 768}, {1920, 1080}, {2520, 1080}};
// The smallest level, the one whose tiles the menu covered, and the widest and deepest ones.
constexpr int kLevels[] = {1, 6, 10, 12};

std::string Name(Shape s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// A rectangle on the screen, in pixels.
struct Area {
  std::string what;
  glm::vec2 min{1e9f};
  glm::vec2 max{-1e9f};
  void Add(glm::vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

// Overlapping by more than a pixel's fraction (touching edges are apart).
bool Overlap(const Area& a, const Area& b) {
  constexpr float kTouch = 0.5f;
  return a.min.x + kTouch < b.max.x && b.min.x + kTouch < a.max.x && a.min.y + kTouch < b.max.y &&
         b.min.y + kTouch < a.max.y;
}

std::string Describe(const Area& a) {
  std::ostringstream s;
  s << a.what << " (" << a.min.x << "," << a.min.y << ")-(" << a.max.x << "," << a.max.y << ")";
  return s.str();
}

engine::Transform* FindBelow(engine::Transform* root, const std::string& name) {
  for (engine::Transform* c : root->children()) {
    if (c->gameObject()->name() == name) return c;
    if (engine::Transform* t = FindBelow(c, name)) return t;
  }
  return nullptr;
}

class ScreenShapes : public testing::Test {
 protected:
  void TearDown() override {
    engine::Screen::SetSize(540, 960);
    engine::Application::SetDataDirectory("");
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
    Framework::Verbose::SetEnabled(false);
    Framework::Window::SetAnimationsAllowed(true);
    unsetenv("TL_ASSETS");
    if (!assetsDir.empty()) std::filesystem::remove_all(assetsDir);
  }

  // A copy of the game's assets whose catalogue "broken.json" has a level file that is
  // not there as level 2 (an unplayable level, and a load message on screen).
  std::string BrokenCatalogue() {
    assetsDir = test_support::UniqueTempPath("tl_shapes_assets");
    std::filesystem::remove_all(assetsDir);
    std::filesystem::copy(std::filesystem::path(TL_SOURCE_DIR) / "assets", assetsDir,
                          std::filesystem::copy_options::recursive);
    std::ofstream(assetsDir / "broken.json") << R"({"levelProgressionTypeOnStartScreen": "Bar",
      "levelProgressionTypeOnGameplay": "Bar",
      "simpleLevels": [{"level": "level01.json", "type": "Normal", "coinsReward": 10},
                       {"level": "missing.json", "type": "Normal", "coinsReward": 10}]})";
    setenv("TL_ASSETS", assetsDir.c_str(), 1);
    return "broken.json";
  }

  // Starts the game as the app does, with the saved level at `level`, and waits for the menu.
  void Start(engine::Engine& e, int level, bool joystick, const std::string& catalogue = "catalogue.json") {
    engine::Screen::SetSize(540, 960);
    dataDir = test_support::UniqueTempPath("tl_shapes");
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::Application::SetDataDirectory(dataDir.string());
    Tarnkit::SaveManager::ResetStatics();
    Tarnkit::SaveContainer save;
    save.progression.level = level;
    std::ofstream(dataDir / Tarnkit::SaveManager::filename) << save.ToXml();
    PlayerTileGroup::_canMove = false;
    PlayerTileGroup::_moving = false;
    engine::Input::Reset();
    content::GameConfig config;
    config.joystick = joystick;
    config.catalogue = catalogue;
    content::ConfigureGame(config);
    e.GetSubsystem<engine::InputSystem>();
    content::RegisterScenes(e);
    content::Boot(e);
    ASSERT_TRUE(e2e::WaitForMenu(e));
    ASSERT_EQ(content::Flow().levelNumber.value(), level);
  }

  static void Resize(engine::Engine& e, Shape s) {
    engine::Screen::SetSize(s.width, s.height);
    e2e::Frame(e);  // the camera frames in Update; the canvases follow the screen each frame
    e2e::Frame(e);
  }

  // The screen rectangle of the UI object `name` under the UI node `node`.
  static Area Box(const std::string& node, const std::string& name) {
    Framework::UINode* n = Framework::UINode::Find(node);
    return BoxBelow(n ? n->transform() : nullptr, node, name);
  }
  // The same under a canvas of its own that is no UI node (the gameplay HUD, the adverts).
  static Area CanvasBox(const std::string& canvas, const std::string& name) {
    engine::GameObject* root = engine::Engine::Current()->scene().Find(canvas);
    return BoxBelow(root ? root->transform() : nullptr, canvas, name);
  }
  static Area BoxBelow(engine::Transform* root, const std::string& rootName, const std::string& name) {
    Area a{rootName + "/" + name};
    engine::Transform* t = root ? FindBelow(root, name) : nullptr;
    glm::vec2 corners[4];
    if (!t || !static_cast<engine::RectTransform*>(t)->GetScreenCorners(corners)) {
      ADD_FAILURE() << "no " << a.what;
      return a;
    }
    for (const glm::vec2& c : corners) a.Add(c);
    return a;
  }

  // Where each tile shows, with a unit's height above it.
  static std::vector<Area> Tiles(const engine::Camera& camera) {
    std::vector<Area> out;
    for (Tile* tile : engine::Engine::Current()->scene().FindObjectsOfType<Tile>()) {
      Area a{"tile at " + std::to_string(tile->transform()->position().x) + "," +
             std::to_string(tile->transform()->position().z)};
      for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner(i & 1 ? 1.2f : -1.2f, i & 2 ? 2.2f : -0.2f, i & 4 ? 1.2f : -1.2f);
        a.Add(glm::vec2(camera.WorldToScreenPoint(tile->transform()->position() + corner)));
      }
      out.push_back(a);
    }
    return out;
  }

  // The arena's walls and floor (their outer box) all on screen.
  static void ExpectArenaOnScreen(const engine::Camera& camera, Shape s) {
    const auto* bounds = engine::Engine::Current()->scene().FindObjectOfType<content::LevelBounds>();
    ASSERT_NE(bounds, nullptr);
    const glm::vec2 outer = bounds->halfExtent + glm::vec2(1.0f);
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner(i & 1 ? outer.x : -outer.x, i & 2 ? 0.6f : -0.4f, i & 4 ? outer.y : -outer.y);
      const glm::vec3 p = camera.WorldToScreenPoint(bounds->transform()->position() + corner);
      EXPECT_TRUE(p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x <= s.width && p.y <= s.height)
          << "arena corner (" << corner.x << "," << corner.y << "," << corner.z << ") shows at (" << p.x << ","
          << p.y << ")";
    }
  }

  // Every box on screen, apart from every other box and from every tile.
  static void ExpectApart(const std::vector<Area>& boxes, const std::vector<Area>& tiles, Shape s) {
    for (size_t i = 0; i < boxes.size(); ++i) {
      const Area& b = boxes[i];
      EXPECT_TRUE(b.min.x >= -0.5f && b.min.y >= -0.5f && b.max.x <= s.width + 0.5f && b.max.y <= s.height + 0.5f)
          << Describe(b) << " leaves the screen";
      for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(Overlap(b, boxes[j])) << Describe(b) << " covers " << Describe(boxes[j]);
      for (const Area& t : tiles) EXPECT_FALSE(Overlap(b, t)) << Describe(b) << " covers the " << Describe(t);
    }
  }

  // At every shape: the arena on screen, and `boxes()` apart from each other and the tiles.
  template <class Boxes>
  static void ExpectLayoutAtEveryShape(engine::Engine& e, Boxes boxes) {
    for (Shape s : kShapes) {
      SCOPED_TRACE("screen " + Name(s));
      Resize(e, s);
      const engine::Camera* camera = engine::Camera::main();
      ASSERT_NE(camera, nullptr);
      ExpectArenaOnScreen(*camera, s);
      ExpectApart(boxes(), Tiles(*camera), s);
    }
  }

  static std::vector<Area> MenuBoxes() {
    return {Box("Menu", "Title"),      Box("Menu", "Level"),         Box("Menu", "TapToPlay"),
            Box("Menu", "OptionsButton"), Box("Menu", "ShopButton"), Box("WalletLayer", "Coins"),
            CanvasBox("AdsSdkStandIn", "Banner")};
  }
  static std::vector<Area> PlayBoxes() {
    return {CanvasBox("HUD", "ProgressionBar"), Box("GameplayLayer", "PauseButton"), Box("GameplayLayer", "RestartButton"),
            Box("WalletLayer", "Coins"), CanvasBox("AdsSdkStandIn", "Banner")};
  }

  // The safe area of a screen of shape `s`, in pixels (the canvas is 1920 units high).
  static Area SafeArea(Shape s) {
    const float k = static_cast<float>(s.height) / 1920.0f;
    Area a{"safe area"};
    a.Add({content::ScreenLayout::kSafeMargin * k, content::ScreenLayout::kBottomInset * k});
    a.Add({s.width - content::ScreenLayout::kSafeMargin * k, s.height - content::ScreenLayout::kSafeMargin * k});
    return a;
  }
  static void ExpectInside(const Area& box, const Area& area) {
    constexpr float kTouch = 0.5f;
    EXPECT_TRUE(box.min.x + kTouch >= area.min.x && box.min.y + kTouch >= area.min.y &&
                box.max.x <= area.max.x + kTouch && box.max.y <= area.max.y + kTouch)
        << Describe(box) << " leaves the " << Describe(area);
  }

  std::filesystem::path dataDir;
  std::filesystem::path assetsDir;
};

TEST_F(ScreenShapes, MenuHudAndStickKeepOffTheWholeArenaAtEveryShape) {
  for (bool joystick : {false, true}) {
    for (int level : kLevels) {
      SCOPED_TRACE(std::string(joystick ? "joystick" : "swipes") + ", level " + std::to_string(level));
      engine::Engine game;
      Start(game, level, joystick);
      if (HasFatalFailure()) return;
      {
        SCOPED_TRACE("menu");
        ExpectLayoutAtEveryShape(game, MenuBoxes);
        // The level caption and its shadow read the same (a stale shadow smudges the caption).
        engine::Transform* levelBox = FindBelow(Framework::UINode::Find("Menu")->transform(), "Level");
        for (engine::Text* t : levelBox->gameObject()->GetComponentsInChildren<engine::Text>()) {
          EXPECT_EQ(t->text(), "LEVEL " + std::to_string(level)) << t->gameObject()->name();
        }
      }
      if (joystick) {
        // The stick belongs to play: the menu shows none.
        const engine::GameObject* stick = game.scene().FindObjectOfType<engine::Joystick>(true)->gameObject();
        EXPECT_FALSE(stick->activeInHierarchy());
      }
      Resize(game, {540, 960});
      ASSERT_TRUE(e2e::TapMenu(game));
      SCOPED_TRACE("play");
      ExpectLayoutAtEveryShape(game, [joystick] {
        std::vector<Area> boxes = PlayBoxes();
        if (joystick) boxes.push_back(Box("GameplayLayer", "Background"));  // the stick's ring at rest
        return boxes;
      });
    }
  }
}

TEST_F(ScreenShapes, ANewLevelObjectIsFramedAtOnce) {
  // From the smallest arena to the widest in the same scene: the camera frames the new one,
  // although it may take the old one's place in memory.
  engine::Engine game;
  Start(game, 1, false);
  if (HasFatalFailure()) return;
  const Shape tall{444, 960};
  Resize(game, tall);
  Tarnkit::SaveManager::saveContainer.progression.level = 12;
  Tarnkit::LevelManager::Instance->CreateCurrentLevel(false);
  e2e::Frame(game);
  const auto* bounds = game.scene().FindObjectOfType<content::LevelBounds>();
  ASSERT_NE(bounds, nullptr);
  EXPECT_EQ(bounds->halfExtent.x, 11 * 2.5f * 0.5f);
  ExpectArenaOnScreen(*engine::Camera::main(), tall);
  ExpectApart(MenuBoxes(), Tiles(*engine::Camera::main()), tall);
}

TEST_F(ScreenShapes, EveryWindowFitsTheSafeAreaAtEveryShape) {
  engine::Engine game;
  Start(game, 1, false);
  if (HasFatalFailure()) return;
  Framework::Window::SetAnimationsAllowed(false);
  const GameLevelInfo level("level", 1, 10);
  using Opener = std::function<Framework::Window*()>;
  const std::vector<std::pair<std::string, Opener>> windows = {
      {"win", [&] { return GameWindowDirectory::OpenEndGameWindow(true, &level, [] {}); }},
      {"loss", [&] { return GameWindowDirectory::OpenEndGameWindow(false, nullptr, [] {}); }},
      {"options", [] { return GameWindowDirectory::OpenOptionsWindow(true, true, [](bool) {}, [](bool) {}); }},
      {"shop", [] { return GameWindowDirectory::OpenShopWindow(); }}};
  for (Shape s : kShapes) {
    SCOPED_TRACE("screen " + Name(s));
    Resize(game, s);
    for (const auto& [what, open] : windows) {
      SCOPED_TRACE(what);
      Framework::Window* window = open();
      ASSERT_NE(window, nullptr);
      e2e::Frame(game);
      ExpectInside(BoxBelow(window->transform(), what, "Panel"), SafeArea(s));
      window->Close(Framework::WindowCloseMode::NonUserControlled, false);
      e2e::Frame(game);
    }
  }
}

TEST_F(ScreenShapes, LoadMessagesAndSaveNoticesKeepOffTheBandsAtEveryShape) {
  engine::Engine game;
  Start(game, 1, false, BrokenCatalogue());
  if (HasFatalFailure()) return;
  // A save that cannot be written: its notice shows too.
  std::filesystem::create_directories(dataDir / (std::string(Tarnkit::SaveManager::filename) + ".tmp"));
  Tarnkit::SaveManager::Save(true);
  Tarnkit::SaveManager::FinishWrites();  // the game writes in the background
  e2e::Frame(game);
  const auto withNotes = [](std::vector<Area> boxes) {
    boxes.push_back(CanvasBox("GameCanvas", "LoadMessages"));
    boxes.push_back(CanvasBox("NoticeCanvas", "SaveNotice"));
    return boxes;
  };
  for (Shape s : kShapes) {
    SCOPED_TRACE("menu, screen " + Name(s));
    Resize(game, s);
    const std::vector<Area> boxes = withNotes(MenuBoxes());
    for (size_t i = boxes.size() - 2; i < boxes.size(); ++i) ExpectInside(boxes[i], SafeArea(s));
    ExpectApart(boxes, {}, s);
  }
  Resize(game, {540, 960});
  ASSERT_TRUE(e2e::TapMenu(game));
  for (Shape s : kShapes) {
    SCOPED_TRACE("play, screen " + Name(s));
    Resize(game, s);
    ExpectApart(withNotes(PlayBoxes()), {}, s);
  }
}

TEST_F(ScreenShapes, WindowsOpenOverALevelsOwnPanel) {
  engine::Engine game;
  Start(game, 2, false, BrokenCatalogue());
  if (HasFatalFailure()) return;
  ASSERT_NE(Tarnkit::LevelManager::Instance->CurrentUnplayable(), nullptr) << "level 2 stands in for a missing file";
  // The options and the shop open from the menu over the level's panel: every control of
  // theirs takes the press, and CLOSE closes them without passing the level over.
  for (const char* id : {GameWindowDirectory::kOptionsWindow, GameWindowDirectory::kShopWindow}) {
    SCOPED_TRACE(id);
    if (std::string(id) == GameWindowDirectory::kOptionsWindow) {
      GameController::Instance()->OpenOptions("test");
    } else {
      GameController::Instance()->OpenShop("test");
    }
    ASSERT_TRUE(e2e::WaitForWindow(game, id));
    Framework::Window* window = e2e::OpenWindow(id);
    for (engine::Selectable* control : window->gameObject()->GetComponentsInChildren<engine::Selectable>()) {
      glm::vec2 corners[4];
      ASSERT_TRUE(static_cast<engine::RectTransform*>(control->transform())->GetScreenCorners(corners));
      const engine::GameObject* hit = engine::EventSystem::current()->Raycast((corners[0] + corners[2]) * 0.5f);
      bool inWindow = false;
      for (const engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        inWindow = inWindow || t == window->transform();
      }
      EXPECT_TRUE(inWindow) << control->gameObject()->name() << " is under " << (hit ? hit->name() : "nothing");
    }
    engine::Transform* close = FindBelow(window->transform(), "CloseButton");
    ASSERT_NE(close, nullptr);
    glm::vec2 corners[4];
    ASSERT_TRUE(static_cast<engine::RectTransform*>(close)->GetScreenCorners(corners));
    e2e::Tap(game, (corners[0] + corners[2]) * 0.5f);
    e2e::Frame(game);
    EXPECT_EQ(e2e::OpenWindow(id), nullptr) << "CLOSE took the tap";
    EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, 2) << "the level behind was not passed over";
    EXPECT_FALSE(e2e::Loading());
  }
}

}  // namespace
