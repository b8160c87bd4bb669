// The flow through its states: a loading ends in the menu, a press on the menu's touch area
// plays, a win shows the saved coins and moves on (the first level after the last), a loss retries, and
// the shop goes back to the menu however it is left.
#include <cstdint>
#include <limits>

#include "game/flow/SavedMoney.h"
#include "game/levels/LevelSettings.h"
#include "game/levels/SaveManager.h"
#include "tests/game/flow/FlowFixture.h"

namespace flow_test {
namespace {

using Framework::TouchEventType;

class StatesTest : public FlowTest {
 protected:
  StatesTest() {
    engine.GetSubsystem<engine::InputSystem>();
    machine.runner()->stateChanged.Add(this, [this](Framework::State*, Framework::State* to) { entered.push_back(to->name); });
  }
  std::vector<std::string> entered;
};

TEST_F(StatesTest, ALoadingEndsInTheMenuWhichKnowsTheLevelsPlace) {
  LoadAndWait(levels.At(1));
  EXPECT_EQ(current(), &menu);
  EXPECT_TRUE(NodeActive("Menu"));
  EXPECT_EQ(levelPosition.value(), 1);

  // Already in the menu when the next loading ends: no transition at all.
  entered.clear();
  LoadAndWait(levels.At(2));
  EXPECT_TRUE(entered.empty()) << entered.front();
  EXPECT_EQ(current(), &menu);
}

TEST_F(StatesTest, APressOnTheMenuTouchAreaPlaysAndOtherTouchesDoNot) {
  LoadAndWait(levels.At(0));
  Framework::UINode other("SomethingElse");
  Framework::TouchArea::events().Invoke(other, TouchEventType::PointerDown, {});
  Framework::TouchArea::events().Invoke(*touchArea, TouchEventType::PointerUp, {});
  EXPECT_EQ(current(), &menu);
  engine::Input::QueuePointerDown({100.0f, 100.0f});
  Frames(1);
  EXPECT_EQ(current(), &inGame);
  EXPECT_FALSE(NodeActive("Menu"));
  EXPECT_TRUE(NodeActive("GameplayLayer"));
  // The menu stopped listening when it was left.
  machine.StartTransition(&idle);
  Framework::TouchArea::events().Invoke(*touchArea, TouchEventType::PointerDown, {});
  EXPECT_EQ(current(), &idle);
  EXPECT_FALSE(NodeActive("GameplayLayer"));
}

// The level manager's win pays the reward into the record; the win state pays nothing
// more and only shows what the record holds, the counter staying over its window.
TEST_F(StatesTest, WinningShowsTheSavedCoinsWithoutPayingAgainAndTheLastLevelMovesOnToTheFirst) {
  money.SetValue(100);  // a stale value, never written to the record
  Tarnkit::SaveManager::saveContainer.progression.coins = 120;  // as the win left it
  LoadAndWait(levels.At(2));
  machine.StartTransition(&inGame);
  machine.StartTransition(&win);
  EXPECT_EQ(money.value(), 120) << "the money re-reads the record";
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, 120) << "nothing credited twice";
  EXPECT_EQ(levelPosition.value(), 3);
  EXPECT_TRUE(NodeActive("WalletLayer")) << "the coins fly into the counter over the window";
  EXPECT_FALSE(Framework::BackButtonBehaviour::behaviourOn());
  Framework::Window* screen = Window("WinScreen");
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->IsOpen());
  EXPECT_EQ(parts.rewardsLabel->text(), "+20");

  entered.clear();
  parts.endGameButton->Press();
  EXPECT_FALSE(screen->IsOpen()) << "changing level closes every window";
  WaitForLoading();
  EXPECT_EQ(Framework::LoadingManager::Instance()->currentLevel(), levels.At(0));
  EXPECT_EQ(entered, (std::vector<std::string>{"idle", "menu"}));
  EXPECT_TRUE(NodeActive("WalletLayer"));
  EXPECT_TRUE(Framework::BackButtonBehaviour::behaviourOn());
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, 120);
  SavedMoney::Unbind(money);
}

TEST_F(StatesTest, TheSavedTotalIsShownInSixtyFourBits) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  for (const int64_t saved : {int64_t{2'147'483'660}, int64_t{3'000'000'020}, kMax}) {
    Tarnkit::SaveManager::saveContainer.progression.coins = saved;
    LoadAndWait(levels.At(2));
    machine.StartTransition(&inGame);
    machine.StartTransition(&win);
    EXPECT_EQ(money.value(), saved);
    EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, saved);
    machine.StartTransition(&idle);
  }
  SavedMoney::Unbind(money);
}

TEST_F(StatesTest, LosingRetriesTheSameLevelAndLeavesMoneyAndLevelAlone) {
  money.SetValue(40);
  LoadAndWait(levels.At(1));
  machine.StartTransition(&inGame);
  machine.StartTransition(&lose);
  EXPECT_EQ(money.value(), 40);
  EXPECT_EQ(levelPosition.value(), 1);
  ASSERT_NE(Window("LoseScreen"), nullptr);
  EXPECT_FALSE(parts.rewardsParent->activeSelf()) << "no reward after a loss";
  parts.endGameButton->Press();
  WaitForLoading();
  EXPECT_EQ(Framework::LoadingManager::Instance()->currentLevel(), levels.At(1));
  EXPECT_EQ(money.value(), 40);
  EXPECT_EQ(levelPosition.value(), 1);
  EXPECT_EQ(entered, (std::vector<std::string>{"menu", "in-game", "lose", "idle", "menu"}));
}

TEST_F(StatesTest, ALossWithoutACurrentLevelOpensItsWindowWhoseButtonDoesNothing) {
  machine.StartTransition(&lose);
  ASSERT_NE(Window("LoseScreen"), nullptr);
  parts.endGameButton->Press();
  EXPECT_EQ(current(), &lose);
}

TEST_F(StatesTest, TheShopGoesBackToTheMenuWhenClosedAndClosesItselfWhenLeftOtherwise) {
  LoadAndWait(levels.At(0));
  controller->OpenShop("test");
  EXPECT_EQ(current(), &shop);
  Framework::Window* window = Window("ShopWindow");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsOpen());
  window->Close(Framework::WindowCloseMode::UserControlled, false);
  EXPECT_EQ(current(), &menu);
  EXPECT_TRUE(shopState->m_manuallyClosed);

  // Left by another transition: the window is closed for the player, and the close handler,
  // still listening, asks for the menu after it.
  controller->OpenShop("test");
  ASSERT_TRUE(window->IsOpen());
  EXPECT_FALSE(shopState->m_manuallyClosed);
  entered.clear();
  machine.StartTransition(&idle);
  EXPECT_FALSE(window->IsOpen());
  EXPECT_EQ(window->lastCloseMode(), Framework::WindowCloseMode::NonUserControlled);
  EXPECT_TRUE(shopState->m_manuallyClosed);
  EXPECT_EQ(entered, (std::vector<std::string>{"idle", "menu"}));
  // The handler is gone: the window opened and closed by hand later asks for nothing.
  ASSERT_EQ(GameWindowDirectory::OpenShopWindow(), window);
  window->Close(Framework::WindowCloseMode::UserControlled, false);
  EXPECT_EQ(entered.size(), 2u);
}

TEST_F(StatesTest, ARestartPlaysTheSameLevelAtOnceWhereAChangeOfLevelWaitsInTheMenu) {
  LoadAndWait(levels.At(1));
  machine.StartTransition(&inGame);
  entered.clear();
  ASSERT_TRUE(controller->RestartLevel());
  WaitForLoading();
  EXPECT_EQ(Framework::LoadingManager::Instance()->currentLevel(), levels.At(1));
  EXPECT_EQ(entered, (std::vector<std::string>{"idle", "menu", "in-game"}));
  EXPECT_TRUE(NodeActive("GameplayLayer"));

  entered.clear();
  controller->ChangeLevel(levels.At(2));
  WaitForLoading();
  EXPECT_EQ(entered, (std::vector<std::string>{"idle", "menu"}));
}

TEST_F(StatesTest, TheSavedLevelOverridesAnEntryThatDisagreesWithIt) {
  UseCatalogueOfThree();
  struct Case {
    int savedLevel;
    int expected;
  };
  for (const Case c : {Case{1, 0}, Case{3, 2}, Case{5, 1}}) {
    Tarnkit::SaveManager::saveContainer.progression.level = c.savedLevel;
    EXPECT_EQ(LevelSelection::SavedLevelEntry(levels), levels.At(c.expected)) << c.savedLevel;
    EXPECT_EQ(LevelSelection::EntryToPlay(levels, levels.At(c.expected)), levels.At(c.expected));
    EXPECT_EQ(LevelSelection::EntryToPlay(levels, levels.At((c.expected + 1) % 3)), levels.At(c.expected));
  }
  Tarnkit::SaveManager::saveContainer = {};
}

}  // namespace
}  // namespace flow_test
