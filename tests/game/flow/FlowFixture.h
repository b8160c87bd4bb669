// A small game-flow world: the six states on one runner, the game controller, the game's
// window directory with plain window templates, the UI nodes the states switch, and a
// collection of three levels whose entries name no scene (a loading then keeps the scene
// and still ends, running the controller as initialiser).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/Verbose.h"
#include "framework/analytics/AnalyticsLog.h"
#include "framework/levels/LevelCollection.h"
#include "framework/loading/LoadingManager.h"
#include "framework/states/StateMachine.h"
#include "framework/states/StateMachineRunner.h"
#include "framework/ui/BackButtonBehaviour.h"
#include "framework/ui/GameUI.h"
#include "framework/ui/TouchArea.h"
#include "framework/ui/UIGallery.h"
#include "framework/ui/UINode.h"
#include "framework/values/Values.h"
#include "framework/windows/Window.h"
#include "framework/windows/WindowManager.h"
#include "game/flow/EndGameWindow.h"
#include "game/flow/GameController.h"
#include "game/flow/GameLevelInfo.h"
#include "game/flow/GameWindowDirectory.h"
#include "game/flow/InGameStateBehaviour.h"
#include "game/flow/LevelSelection.h"
#include "game/flow/LoseStateBehaviour.h"
#include "game/flow/MenuStateBehaviour.h"
#include "game/flow/OptionsWindow.h"
#include "game/flow/PauseGameHelper.h"
#include "game/flow/ShopStateBehaviour.h"
#include "game/flow/ShopWindow.h"
#include "game/flow/WinStateBehaviour.h"
#include "game/levels/LevelSettings.h"
#include "game/levels/SaveManager.h"
#include "tests/support/TempPath.h"

namespace flow_test {

// Builds a complete game flow in memory for the tests to drive frame by frame. The constructor
// first clears state shared by the whole process and points saving at a scratch directory, then
// creates nodes, window templates and the state machine in turn. Window templates only register
// callbacks; when a window is built, its callback stores the inner controls in `parts`, where
// tests reach them. The machine, states, levels and values are members that scene objects point
// to, so the scene has to be torn down before them.
inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kNoScene = 99;  // entries that load no scene

/// What the tests read back from the windows they open.
struct WindowParts {
  // Empty until an end-game window is built. The win and lose screens fill the same fields, so
  // they refer to whichever was built last.
  engine::Ref<engine::Button> endGameButton;
  engine::Ref<engine::Toggle> soundToggle, musicToggle;
  engine::Ref<engine::GameObject> soundOn, soundOff, musicOn, musicOff;
  engine::Ref<engine::Text> rewardsLabel;
  engine::Ref<engine::GameObject> rewardsParent;
};

// Static settings outlive a single test, so whatever the constructor sets up globally is put back
// by the destructor as well. A new static that the flow code depends on needs a line in both.
class FlowTest : public ::testing::Test {
 protected:
  FlowTest() {
    engine::Input::Reset();
    engine.GetSubsystem<engine::InputSystem>();
    Framework::WindowManager::Reset();
    Framework::AnalyticsLog::Clear();
    Framework::Window::SetAnimationsAllowed(true);
    Framework::Window::SetOpeningSound(nullptr);
    Framework::BackButtonBehaviour::SetBehaviourOn(true);
    Framework::TouchArea::SetHitTest(nullptr);
    // The callback captures the fixture, so the destructor has to remove it before `buttonSounds`
    // goes away.
    Framework::GameUI::SetButtonSoundPlayer([this](const engine::AudioClip* clip) { buttonSounds.push_back(clip); });
    Framework::Verbose::SetEnabled(false);
    LevelSelection::SetLevelSettings(nullptr);
    PauseGameHelper::ForceUnpauseGame();
    // Switches and saves go to a scratch directory, never the player's own.
    dataDir = test_support::UniqueTempPath("tl_flow");
    std::filesystem::remove_all(dataDir);
    // The directory is set before the switches are reloaded and the save statics reset, so neither
    // picks up data from the place used before.
    engine::Application::SetDataDirectory(dataDir.string());
    engine::PlayerPrefs::Reload();
    Tarnkit::SaveManager::ResetStatics();

    for (int i = 0; i < 3; ++i) {
      // The last argument grows by 5 for each level, giving 10, 15 and 20, so the three entries
      // can be told apart by it.
      levels.levels.push_back(std::make_shared<GameLevelInfo>("level" + std::to_string(i + 1), kNoScene, 10 + 5 * i));
    }
    BuildNodes();
    BuildWindows();
    BuildMachine();
  }
  ~FlowTest() override {
    // The scene's objects point at the machine and the collection: they go first.
    while (!engine.scene().roots().empty()) engine.DestroyImmediate(engine.scene().roots().back());
    Framework::GameUI::SetButtonSoundPlayer(nullptr);
    PauseGameHelper::ForceUnpauseGame();
    LevelSelection::SetLevelSettings(nullptr);
    engine::Input::Reset();
    Tarnkit::SaveManager::ResetStatics();
    // The statics are moved off the scratch directory before it is deleted below, so the reload
    // does not read from it.
    engine::Application::SetDataDirectory("");
    engine::PlayerPrefs::Reload();
    std::filesystem::remove_all(dataDir);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  /// Loads `entry` through the loading manager and runs frames until the loading ends.
  void LoadAndWait(const Framework::LevelCollection::Entry& entry) {
    // A failed ASSERT leaves this function only, not the test that called it; here it skips the
    // wait when the loading was refused.
    ASSERT_TRUE(Framework::LoadingManager::GetOrCreate()->Load(entry));
    WaitForLoading();
  }
  void WaitForLoading() {
    // Stops after 120 frames, two simulated seconds, so a loading that never ends fails the
    // assertion below instead of hanging the run. The loading manager must already exist when this
    // is called.
    for (int i = 0; i < 120 && Framework::LoadingManager::Instance()->isLoading(); ++i) Frames(1);
    ASSERT_FALSE(Framework::LoadingManager::Instance()->isLoading());
  }
  /// A catalogue of three plain levels, like `levels`, for the saved level to pick from.
  void UseCatalogueOfThree() {
    catalogue.simpleLevels = {{&levelTemplate}, {&levelTemplate}, {&levelTemplate}};
    catalogue.CheckHasLevels();
    // Passes the address of a member, so the catalogue stays valid for the whole test; the
    // destructor clears the setting again.
    LevelSelection::SetLevelSettings(&catalogue);
  }
  std::filesystem::path dataDir;
  Framework::State* current() const { return machine.currentState(); }
  // False for a hidden node and also for an id that does not exist, so a misspelt id looks like a
  // hidden node. The object's own switch is read, not that of its parents.
  static bool NodeActive(const std::string& id) {
    Framework::UINode* n = Framework::UINode::Find(id);
    return n && n->gameObject()->activeSelf();
  }
  Framework::Window* Window(const std::string& id) const { return directory->FindWindow(id); }

  Framework::StateMachine machine;
  // Created without behaviours, since those are components that need a scene object; BuildMachine
  // links them in. The idle state stays without one.
  Framework::State idle{"idle", {}}, menu{"menu", {}}, inGame{"in-game", {}}, win{"win", {}}, lose{"lose", {}},
      shop{"shop", {}};
  Framework::LevelCollection levels;
  engine::ObjectTemplate levelTemplate{.name = "Level"};
  Tarnkit::LevelSettings catalogue;
  // Shared by the menu and win states, so what one of them writes the other reads.
  Framework::IntValue levelPosition;
  Framework::Int64Value money;
  std::vector<const engine::AudioClip*> buttonSounds;
  WindowParts parts;

  // These point at components owned by the scene. The Build functions fill them in, and they
  // dangle once the destructor has emptied the scene.
  GameController* controller = nullptr;
  GameWindowDirectory* directory = nullptr;
  MenuStateBehaviour* menuState = nullptr;
  WinStateBehaviour* winState = nullptr;
  LoseStateBehaviour* loseState = nullptr;
  ShopStateBehaviour* shopState = nullptr;
  Framework::TouchArea* touchArea = nullptr;
  // Declared last among the fixture's data and so destroyed first, while the machine, levels and
  // values its objects may point to still exist.
  engine::Engine engine;

 private:
  static engine::GameObject* Node(const std::string& id, bool active) {
    engine::GameObject* go = engine::GameObject::Create(id);
    go->AddComponent<Framework::UINode>(id);
    go->SetActive(active);
    return go;
  }
  void BuildNodes() {
    // The touch area hangs under this node, so it is hidden along with the menu. Tests looking for
    // a switch start from these values: Menu and GameplayLayer off, the other three on.
    engine::GameObject* menuNode = Node("Menu", false);
    engine::GameObject* area = engine::GameObject::Create("MenuTouchArea", menuNode->transform());
    touchArea = area->AddComponent<Framework::TouchArea>("MenuTouchArea");
    Node("GameplayLayer", false);
    Node("WalletLayer", true);
    Node("Gameplay", true);
    Node("MainMenu", true);
  }
  void BuildWindows() {
    directory = engine::GameObject::Create("Windows")->AddComponent<GameWindowDirectory>();
    // The callbacks run after this function has returned, so they capture the pointer by value; it
    // leads to a member and not to a local.
    WindowParts* p = &parts;
    for (const char* id : {"WinScreen", "LoseScreen"}) {
      engine::ObjectTemplate t{.name = id};
      t.build = [p](engine::GameObject& root) {
        auto* w = root.AddComponent<EndGameWindow>();
        auto* button = engine::GameObject::Create("Button", root.transform())->AddComponent<engine::Button>();
        // The label is a child of the rewards object, so hiding the parent takes the text with it.
        engine::GameObject* rewards = engine::GameObject::Create("Rewards", root.transform());
        auto* label = engine::GameObject::Create("Label", rewards->transform())->AddComponent<engine::Text>();
        w->m_endGameButton = button;
        w->m_rewardsParent = rewards;
        w->m_rewardsLabel = label;
        p->endGameButton = button;
        p->rewardsParent = rewards;
        p->rewardsLabel = label;
      };
      directory->RegisterWindow(id, t);
    }
    engine::ObjectTemplate options{.name = "Options"};
    options.build = [p](engine::GameObject& root) {
      auto* w = root.AddComponent<OptionsWindow>();
      // Creates a toggle with two child objects and hands those back through `on` and `off`:
      // "Sound" yields "Sound", "SoundOn" and "SoundOff". Capturing by reference is fine because
      // it is called only while this window is being built.
      auto toggle = [&](const char* name, engine::Ref<engine::GameObject>& on, engine::Ref<engine::GameObject>& off) {
        auto* t = engine::GameObject::Create(name, root.transform())->AddComponent<engine::Toggle>();
        on = engine::GameObject::Create(std::string(name) + "On", t->transform());
        off = engine::GameObject::Create(std::string(name) + "Off", t->transform());
        return t;
      };
      w->m_soundToggle = toggle("Sound", p->soundOn, p->soundOff);
      w->m_soundOnImage = p->soundOn;
      w->m_soundOffImage = p->soundOff;
      w->m_musicToggle = toggle("Music", p->musicOn, p->musicOff);
      w->m_musicOnImage = p->musicOn;
      w->m_musicOffImage = p->musicOff;
      p->soundToggle = w->m_soundToggle;
      p->musicToggle = w->m_musicToggle;
    };
    directory->RegisterWindow("OptionsWindow", options);
    engine::ObjectTemplate shopWindow{.name = "Shop"};
    shopWindow.build = [](engine::GameObject& root) {
      auto* w = root.AddComponent<ShopWindow>();
      auto* gallery = engine::GameObject::Create("Gallery", root.transform())->AddComponent<Framework::UIGallery>();
      gallery->items = {{"red", "Red"}, {"blue", "Blue"}};
      // The template's build step does nothing: an item is a bare object without controls of its
      // own.
      gallery->itemTemplate = {.name = "Item", .build = [](engine::GameObject&) {}};
      w->m_uiGallery = gallery;
    };
    directory->RegisterWindow("ShopWindow", shopWindow);
  }
  void BuildMachine() {
    engine::GameObject* flow = engine::GameObject::Create("GameFlow");
    menuState = flow->AddComponent<MenuStateBehaviour>();
    menuState->m_nextState = &inGame;
    menuState->m_currentLevelIndex = &levelPosition;
    menuState->m_allLevels = &levels;
    inGame.behaviour = flow->AddComponent<InGameStateBehaviour>();
    winState = flow->AddComponent<WinStateBehaviour>();
    winState->m_allLevels = &levels;
    winState->m_currentLevelScriptableData = &levelPosition;
    winState->m_moneyAmountScriptableData = &money;
    loseState = flow->AddComponent<LoseStateBehaviour>();
    loseState->m_allLevels = &levels;
    shopState = flow->AddComponent<ShopStateBehaviour>();
    shopState->m_mainMenuState = &menu;
    menu.behaviour = menuState;
    win.behaviour = winState;
    lose.behaviour = loseState;
    shop.behaviour = shopState;
    machine.name = "GameFlow";
    machine.states = {&idle, &menu, &inGame, &win, &lose, &shop};
    // Added once the state list and the behaviours are complete, so the runner never meets a
    // half-built machine.
    flow->AddComponent<Framework::StateMachineRunner>(&machine);

    controller = engine::GameObject::Create("GameController")->AddComponent<GameController>();
    // The same machine the runner was given, so a state change asked for by the controller is the
    // one the tests see through current().
    controller->m_stateMachineDescription = &machine;
    controller->m_idleState = &idle;
    controller->m_menuState = &menu;
    controller->m_shopState = &shop;
    controller->m_inGameState = &inGame;
    controller->m_allLevels = &levels;
  }
};

}  // namespace flow_test
