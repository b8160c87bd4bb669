// Loading around the flow: the loading screen's mask, the level helper's loads, the splash
// controller's first loading, and the money value kept in the save.
#include <climits>
#include <filesystem>
#include <limits>

#include "engine/platform/Application.h"
#include "game/flow/DefaultLoadingScreen.h"
#include "game/flow/LevelHelper.h"
#include "game/flow/SavedMoney.h"
#include "game/flow/SplashScreenController.h"
#include "game/levels/LevelSettings.h"
#include "game/levels/SaveManager.h"
#include "game/shared/Saturating.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/support/TempPath.h"

namespace flow_test {
namespace {

// Checks loading from its visible side to its results: the mask animation, the choice of the next
// level, the first loading at start-up, and coins reaching the save file. The flow tests use the
// shared fixture, whose levels name no scene, so a loading ends within a few frames and only the
// current entry and state change. The money tests need no flow and use a small fixture of their
// own with a separate save directory.
TEST_F(FlowTest, TheMaskIsHalfWayAQuarterSecondIntoEitherAnimation) {
  engine::GameObject* go = engine::GameObject::Create("LoadingScreen");
  auto* screen = go->AddComponent<DefaultLoadingScreen>();
  engine::GameObject* mask = engine::GameObject::Create("Mask", go->transform());
  screen->mask = mask->transform();
  struct Case {
    const char* what;
    bool fadeIn;
    float start, end;
  };
  for (const Case& c : {Case{"fade-in", true, 5.0f, 0.0f}, Case{"fade-out", false, 0.0f, 5.0f}}) {
    SCOPED_TRACE(c.what);
    engine::RoutineHandle h = screen->StartCoroutine(c.fadeIn ? screen->FadeIn() : screen->FadeOut());
    // Read before any frame has run: starting the routine already puts the mask at its first size.
    EXPECT_FLOAT_EQ(mask->transform()->localScale().x, c.start);
    Frames(15);  // a quarter of a second
    EXPECT_NEAR(mask->transform()->localScale().x, 2.5f, 1e-3f);
    EXPECT_EQ(mask->transform()->localScale().y, mask->transform()->localScale().x) << "uniform";
    EXPECT_TRUE(h.IsRunning());
    // The mask was half way after 15 frames, so the whole animation takes 30. With these 16 the
    // total is 31, one frame to spare for the routine to finish.
    Frames(16);
    EXPECT_FALSE(h.IsRunning()) << "ends once its interpolation has";
    EXPECT_FLOAT_EQ(mask->transform()->localScale().z, c.end);
  }
}

TEST_F(FlowTest, TheLevelHelperLoadsNextWithWrapAndReloadsOnlyALevelItHas) {
  auto* helper = engine::GameObject::Create("Helper")->AddComponent<LevelHelper>();
  Framework::LoadingManager* loading = Framework::LoadingManager::GetOrCreate();
  helper->ReloadLevel();
  helper->LoadNextLevel(levels);
  EXPECT_EQ(loading->currentLevel(), nullptr) << "nothing loaded before a first level";

  // Index 2 is the last of three, so the next level has to wrap round to index 0.
  helper->LoadLevel(levels.At(2));
  WaitForLoading();
  helper->LoadNextLevel(levels);
  WaitForLoading();
  EXPECT_EQ(loading->currentLevel(), levels.At(0)) << "the first after the last";
  helper->ReloadLevel();
  WaitForLoading();
  EXPECT_EQ(loading->currentLevel(), levels.At(0));

  Framework::LevelCollection other;
  // A collection that does not contain the loaded entry, so there is no position to count on from.
  other.levels.push_back(std::make_shared<GameLevelInfo>("elsewhere", kNoScene, 0));
  helper->LoadNextLevel(other);
  EXPECT_FALSE(loading->isLoading()) << "a level not in the collection has no next: refused";
  EXPECT_EQ(loading->currentLevel(), levels.At(0));
}

TEST_F(FlowTest, TheSplashLoadsTheSavedLevelsEntryBehindItsScreen) {
  UseCatalogueOfThree();
  for (int saved : {1, 3}) {
    SCOPED_TRACE(saved);
    // Saved levels count from 1 and entries from 0: 1 picks entry 0 and 3 picks entry 2, the two
    // ends of the collection.
    Tarnkit::SaveManager::saveContainer.progression.level = saved;
    engine::GameObject* screenObject = engine::GameObject::Create("Screen");
    auto* screen = screenObject->AddComponent<Framework::LoadingScreen>();
    // Hidden beforehand, so that finding it active later shows the splash controller switched it
    // on.
    screenObject->SetActive(false);
    auto* splash = engine::GameObject::Create("Splash")->AddComponent<SplashScreenController>();
    splash->m_levelCollection = &levels;
    splash->m_splashLoadingScreen = screen;
    Frames(1);
    ASSERT_TRUE(Framework::LoadingManager::Instance()->isLoading());
    EXPECT_TRUE(screenObject->activeSelf()) << "its screen shows";
    WaitForLoading();
    EXPECT_EQ(Framework::LoadingManager::Instance()->currentLevel(), levels.At(saved - 1));
    EXPECT_EQ(current(), &menu);
    // Both go before the next round, which then has one splash and one screen again.
    engine::DestroyImmediate(splash->gameObject());
    engine::DestroyImmediate(screenObject);
  }
  Tarnkit::SaveManager::saveContainer = {};
  // An empty collection starts nothing.
  Framework::LevelCollection none;
  engine::GameObject::Create("Splash")->AddComponent<SplashScreenController>()->m_levelCollection = &none;
  Frames(1);
  EXPECT_FALSE(Framework::LoadingManager::Instance()->isLoading());
}

// A save directory of its own and a fresh save record.
class SavedMoneyTest : public ::testing::Test {
 protected:
  SavedMoneyTest() {
    // `dir` and `engine` are members and so already initialised here. Leftovers are removed before
    // the save statics are reset, so the record starts fresh.
    std::filesystem::remove_all(dir);
    engine::Application::SetDataDirectory(dir.string());
    Tarnkit::SaveManager::ResetStatics();
  }
  ~SavedMoneyTest() override {
    Tarnkit::SaveManager::ResetStatics();
    engine::Application::SetDataDirectory("");
    std::filesystem::remove_all(dir);
  }
  const std::filesystem::path dir = test_support::UniqueTempPath("tl_saved_money");
  engine::Engine engine;
};

TEST_F(SavedMoneyTest, TheMoneyValueStartsFromTheSavedCoinsAndWritesEveryChange) {
  // Set before binding, because Bind copies the saved coins into the value.
  Tarnkit::SaveManager::saveContainer.progression.coins = 30;
  Framework::Int64Value money;
  SavedMoney::Bind(money);
  EXPECT_EQ(money.value(), 30);
  money.SetValue(money.value() + 25);
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, 55);
  // Reads the file back instead of trusting the record in memory, which would be right even if
  // nothing had been written.
  auto loaded = Tarnkit::SaveContainer::Load(Tarnkit::SaveManager::SavePath());
  ASSERT_TRUE(loaded.has_value()) << "written at once";
  EXPECT_EQ(loaded->progression.coins, 55);

  SavedMoney::Unbind(money);
  money.SetValue(0);
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, 55) << "unbound: no longer written";
}

TEST_F(SavedMoneyTest, TotalsBeyondTheIntRangeAreShownAndCreditedInFullAndSaturate) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  struct Case {
    int64_t saved;
    int64_t credit;
    int64_t expected;
  };
  // The first row ends 17 past 2^31, which is 2,147,483,648, so a 32-bit step anywhere on the way
  // would spoil the total.
  const Case cases[] = {
      {2'147'483'640, 25, 2'147'483'665},        // crosses 2^31
      {3'000'000'000, 10, 3'000'000'010},        // starts beyond it
      {kMax - 5, 20, kMax},                      // stops at the 64-bit limit
      {kMax, 1, kMax},
  };
  for (const Case& c : cases) {
    Tarnkit::SaveManager::saveContainer.progression.coins = c.saved;
    Framework::Int64Value money;
    SavedMoney::Bind(money);
    EXPECT_EQ(money.value(), c.saved) << "shown as saved";
    // In the third row a plain sum would pass the limit by 15 and overflow; the saturating one
    // stops at kMax.
    money.SetValue(Tarnkit::SaturatingAdd(money.value(), c.credit));
    EXPECT_EQ(money.value(), c.expected);
    EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, c.expected) << c.saved << " + " << c.credit;
    auto loaded = Tarnkit::SaveContainer::Load(Tarnkit::SaveManager::SavePath());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->progression.coins, c.expected) << "saved in full";
    // `money` is a local of this round, so it is unbound before it goes and the next round binds a
    // new one.
    SavedMoney::Unbind(money);
  }
}

}  // namespace
}  // namespace flow_test
