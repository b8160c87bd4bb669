// The loading manager: started step, fade-in, scene load, every initialiser of the new
// scene to its end, fade-out, in that order; the screen survives the load.
#include <memory>

#include "framework/levels/LevelCollection.h"
#include "framework/loading/LoadingManager.h"
#include "framework/loading/LoadingScreen.h"
#include "framework/loading/SceneInitializer.h"
#include "tests/framework/FrameworkFixture.h"

namespace Framework::test {
namespace {

using Lines = std::vector<std::string>;

// Each fade takes two frames, so that anything that slips between its steps shows.
class RecordingScreen : public LoadingScreen {
 public:
  // The log belongs to the fixture and is held by reference, so it must outlive this screen.
  explicit RecordingScreen(Lines& log) : _log(log) {}
  engine::Routine FadeIn() override { return Fade("fadeIn"); }
  engine::Routine FadeOut() override { return Fade("fadeOut"); }

 private:
  // Taken by value so that the coroutine keeps its own copy: a reference to the caller's temporary
  // string would dangle once the first wait suspends.
  engine::Routine Fade(std::string what) {
    _log.push_back(what + ".begin");
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    _log.push_back(what + ".end");
  }
  Lines& _log;
};

class RecordingInitializer : public engine::Behaviour, public SceneInitializer {
 public:
  RecordingInitializer(Lines& log, std::string id, int frames) : _log(log), _id(std::move(id)), _frames(frames) {}
  engine::Routine InitializeBeforeLoadingEnds(const LoadingProgress& progress, const LoadingSettings&,
                                              const LevelEntry& entry) override {
    const LoadingManager* m = LoadingManager::Instance();
    // Compares addresses, so the entry passed in must be the very one the manager already calls
    // current. A missing manager also logs NOT current, and a progress that reached 1 too early
    // adds its own note, so either slip breaks the expected log.
    _log.push_back(_id + ".begin " + entry.name + (m && m->currentLevel().get() == &entry ? " current" : " NOT current") +
                   (progress.value < 1.0f ? "" : " (progress already 1)"));
    // With 0 frames the routine never waits, and its begin and end are logged in one go.
    for (int i = 0; i < _frames; ++i) co_await engine::NextFrame{};
    _log.push_back(_id + ".end");
  }
  engine::GameObject* GetGameObject() override { return gameObject(); }

 private:
  Lines& _log;
  std::string _id;
  int _frames;
};

class LoadingManagerTest : public FrameworkTest {
 protected:
  LoadingManagerTest() {
    engine.RegisterScene(0, "Splash", [this](engine::Engine&) {
      log.push_back("built Splash");
      engine::GameObject::Create("SplashContent");
    });
    engine.RegisterScene(1, "Gameplay", [this](engine::Engine&) {
      log.push_back("built Gameplay");
      // The level's initialiser is made first and hung under the controller after: the
      // hierarchy's order counts, not the order of making.
      auto* child = engine::GameObject::Create("Level");
      child->AddComponent<RecordingInitializer>(log, "level", 3);
      auto* root = engine::GameObject::Create("GameController");
      root->AddComponent<RecordingInitializer>(log, "controller", 0);
      child->transform()->SetParent(root->transform());
      auto* hidden = engine::GameObject::Create("Hidden");
      hidden->SetActive(false);
      hidden->AddComponent<RecordingInitializer>(log, "hidden", 0);
    });
    engine.LoadScene(0);
    // Made after LoadScene(0), since loading a scene clears away the objects of the one before.
    auto* screenObject = engine::GameObject::Create("LoadingScreen");
    screen = screenObject->AddComponent<RecordingScreen>(log);
    screenObject->SetActive(false);
    manager = LoadingManager::GetOrCreate();
    // Both levels name scene 1, so going from the first to the second builds Gameplay anew.
    levels.levels = {std::make_shared<LevelEntry>("Level 1", 1),
                     std::make_shared<LevelEntry>("Level 2", 1)};
    settings.loadingScreen = screen;
    // A coroutine lambda keeps its captures in the closure, not in the coroutine's frame; this one
    // uses them only before its wait.
    settings.loadingStarted = [this]() -> engine::Routine {
      log.push_back("started");
      co_await engine::NextFrame{};
    };
    manager->loadingEnded.Add([this](const LevelEntry& e) { log.push_back("ended " + e.name); });
  }
  // The engine sits in the base class and is destroyed after this fixture's members, so the
  // objects that refer to the log must go here, while it still exists.
  ~LoadingManagerTest() override { ClearScene(); }

  // The frame limit turns a loading that never ends into a failed check instead of a hang. A full
  // run waits at least 1 + 2 + 3 + 2 = 8 frames for the started step, fade-in, level initialiser
  // and fade-out, well below 60.
  void RunUntilLoaded(int maxFrames = 60) {
    for (int i = 0; i < maxFrames && manager->isLoading(); ++i) Frames(1);
  }

  Lines log;
  RecordingScreen* screen = nullptr;
  LoadingManager* manager = nullptr;
  LevelCollection levels;
  LoadingSettings settings;
};

TEST_F(LoadingManagerTest, RunsEveryInitialiserOfTheNewSceneBetweenFadeInAndFadeOut) {
  // Drops the "built Splash" line left by the fixture's constructor.
  log.clear();
  ASSERT_TRUE(manager->Load(levels.At(0), settings));
  // Load only sets the sequence going; the steps need frames to run.
  EXPECT_TRUE(manager->isLoading());
  RunUntilLoaded();
  EXPECT_FALSE(manager->isLoading());
  // The controller ends before the level begins, so initialisers run one after another, parent
  // before child. The level's three frames must also pass before the fade-out starts.
  EXPECT_EQ(log, (Lines{"started", "fadeIn.begin", "fadeIn.end", "built Gameplay", "controller.begin Level 1 current",
                        "controller.end", "level.begin Level 1 current", "level.end", "fadeOut.begin", "fadeOut.end",
                        "ended Level 1"}))
      << "initialisers of inactive objects are not run";
  EXPECT_EQ(manager->currentLevel(), levels.At(0));
  EXPECT_EQ(engine.scene().Find("SplashContent"), nullptr) << "the old scene went";
  ASSERT_TRUE(engine::Ref<RecordingScreen>(screen)) << "the loading screen survived the load";
  EXPECT_FALSE(screen->gameObject()->activeSelf()) << "and is hidden once it has faded out";
  EXPECT_EQ(manager->progress().value, 1.0f);

  // A second loading (the next level) goes the same way, without a started step.
  log.clear();
  settings.loadingStarted = nullptr;
  // The second level comes from the manager's own current entry, which therefore has to be the
  // collection's object and not a copy, or Next would give null.
  ASSERT_TRUE(manager->Load(levels.Next(manager->currentLevel()), settings));
  RunUntilLoaded();
  EXPECT_EQ(log.front(), "fadeIn.begin");
  EXPECT_EQ(log.back(), "ended Level 2");
  EXPECT_EQ(manager->currentLevel(), levels.At(1));
}

TEST_F(LoadingManagerTest, RefusesANullEntryAndASecondLoadingWhileOneRuns) {
  EXPECT_FALSE(manager->Load(nullptr, settings));
  EXPECT_FALSE(manager->isLoading());
  ASSERT_TRUE(manager->Load(levels.At(0), settings));
  EXPECT_FALSE(manager->Load(levels.At(1), settings));
  RunUntilLoaded();
  // The refused call must leave the running load's entry in place.
  EXPECT_EQ(manager->currentLevel(), levels.At(0));
}

TEST_F(LoadingManagerTest, AnEntryNamingNoSceneStillEndsTheLoading) {
  // No scene is registered under 9, so nothing is built, yet the manager must still finish and
  // announce the end.
  auto lost = std::make_shared<LevelEntry>("Lost", 9);
  log.clear();
  ASSERT_TRUE(manager->Load(lost));  // default settings: no screen, no started step
  RunUntilLoaded();
  EXPECT_FALSE(manager->isLoading());
  EXPECT_EQ(log, (Lines{"ended Lost"}));
  EXPECT_NE(engine.scene().Find("SplashContent"), nullptr) << "the scene stayed";
}

TEST_F(LoadingManagerTest, TheManagerIsSingleAndPersistent) {
  EXPECT_EQ(LoadingManager::GetOrCreate(), manager);
  auto* second = engine::GameObject::Create("Another")->AddComponent<LoadingManager>();
  // A second manager may exist as a component but does not take over the instance.
  EXPECT_FALSE(second->isInstance());
  EXPECT_EQ(LoadingManager::Instance(), manager);
  // Loads the scene directly through the engine, so the manager has to survive without a loading
  // of its own in progress.
  engine.LoadScene(1);
  EXPECT_EQ(LoadingManager::Instance(), manager) << "kept across scene loads";
}

}  // namespace
}  // namespace Framework::test
