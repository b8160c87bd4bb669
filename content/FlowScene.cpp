#include "content/FlowScene.h"

#include "content/AdsContent.h"
#include "content/DebugConsolePanel.h"
#include "content/FlowData.h"
#include "content/FlowWidgets.h"
#include "content/FlowWindows.h"
#include "content/UiKit.h"
#include "engine/ui/Canvas.h"
#include "framework/loading/LoadingManager.h"
#include "framework/states/StateMachineRunner.h"
#include "framework/ui/BackButtonBehaviour.h"
#include "framework/ui/CanvasTouchHitTest.h"
#include "framework/ui/TouchArea.h"
#include "framework/ui/UINode.h"
#include "game/flow/GameController.h"
#include "game/flow/GameWindowDirectory.h"
#include "game/flow/InGameStateBehaviour.h"
#include "game/flow/LevelSelection.h"
#include "game/flow/LoseStateBehaviour.h"
#include "game/flow/MenuStateBehaviour.h"
#include "game/flow/ShopStateBehaviour.h"
#include "game/flow/SkeletonGameUI.h"
#include "game/flow/WinStateBehaviour.h"
#include "game/levels/LevelManager.h"

namespace content {

using engine::GameObject;
using namespace ui;

namespace {

constexpr int kFlowCanvasOrder = 10;  // over the game's own canvas (joystick, notes)

GameObject* Node(const std::string& id, engine::Transform* parent, bool active) {
  GameObject* go = Stretch(id, parent);
  go->AddComponent<Framework::UINode>(id);
  go->SetActive(active);
  return go;
}

engine::Text* Caption(GameObject* box, const std::string& text, float size, glm::vec4 color = palette::kText) {
  return Label(box, text, size, color);
}

void BuildMenu(engine::Transform* canvas, SkeletonGameUI* gameUi) {
  FlowData& flow = Flow();
  GameObject* menu = Node(MenuStateBehaviour::kMenuNode, canvas, false);
  // First child, so everything drawn after it takes its own presses.
  GameObject* area = Stretch(MenuStateBehaviour::kMenuTouchArea, menu->transform());
  Fill(area, glm::vec4(0.0f));
  area->AddComponent<Framework::TouchArea>(MenuStateBehaviour::kMenuTouchArea);

  // The title sits above the arena's far wall so the level stays in view.
  ShadowLabel(Box("Title", menu->transform(), {0.5f, 1.0f}, {0.0f, -290.0f}, {1000.0f, 150.0f}),
              flow.buildSettings.gameName, 120.0f);
  auto* levelLabel = menu->AddComponent<ValueLabel>();
  levelLabel->value = &flow.levelNumber;
  levelLabel->text = ShadowLabel(Box("Level", menu->transform(), {0.5f, 1.0f}, {0.0f, -410.0f}, {800.0f, 100.0f}),
                                 "LEVEL 1", 76.0f, palette::kGold);
  levelLabel->format = "LEVEL {0}";

  GameObject* hint = Box("TapToPlay", menu->transform(), {0.5f, 0.0f}, {0.0f, 800.0f}, {1000.0f, 120.0f});
  ShadowLabel(hint, "TAP TO PLAY", 92.0f);
  hint->AddComponent<PulsingText>();

  engine::Ref<SkeletonGameUI> ui(gameUi);
  MakeButton("OptionsButton", menu->transform(), {0.5f, 0.0f}, {-250.0f, 250.0f}, {420.0f, 150.0f}, "OPTIONS",
             palette::kBlue, MenuStateBehaviour::kMenuNode, [ui] {
               if (SkeletonGameUI* u = ui.get()) u->OptionsButtonClicked();
             });
  MakeButton("ShopButton", menu->transform(), {0.5f, 0.0f}, {250.0f, 250.0f}, {420.0f, 150.0f}, "SHOP",
             palette::kOrange, MenuStateBehaviour::kMenuNode, [] {
               if (GameController* c = GameController::Instance()) c->OpenShop("MainMenu");
             });
  BuildDebugConsole(menu->transform(), canvas);
}

void BuildGameplayLayer(engine::Transform* canvas, SkeletonGameUI* gameUi) {
  GameObject* layer = Node(InGameStateBehaviour::kGameplayLayer, canvas, false);
  GameObject* levelBox = Box("Level", layer->transform(), {0.5f, 1.0f}, {0.0f, -100.0f}, {380.0f, 100.0f});
  Fill(levelBox, palette::kBand)->SetRaycastTarget(false);
  auto* label = layer->AddComponent<ValueLabel>();
  label->value = &Flow().levelNumber;
  label->text = Caption(Stretch("Text", levelBox->transform()), "LEVEL 1", 68.0f);
  label->format = "LEVEL {0}";
  // The pause button: the options over the running level, which stops while they show.
  engine::Ref<SkeletonGameUI> ui(gameUi);
  MakeButton("PauseButton", layer->transform(), {0.0f, 1.0f}, {100.0f, -100.0f}, {120.0f, 110.0f}, "II",
             palette::kBlue, InGameStateBehaviour::kGameplayLayer, [ui] {
               if (SkeletonGameUI* u = ui.get()) u->OptionsButtonClicked();
             });
  // Restart: some capture orders leave a tile that no throw can line up any more; the
  // player then plays the level again from its start instead of being stuck.
  MakeButton("RestartButton", layer->transform(), {0.0f, 1.0f}, {100.0f, -230.0f}, {120.0f, 110.0f},
             "\u21BB", palette::kBlue, InGameStateBehaviour::kGameplayLayer, [] {
               const Framework::LoadingManager* loading = Framework::LoadingManager::Instance();
               GameController* controller = GameController::Instance();
               if (!loading || !loading->currentLevel() || !controller) return;
               controller->ChangeLevel(LevelSelection::EntryToPlay(Flow().levels, loading->currentLevel()));
             });
}

void BuildWallet(engine::Transform* canvas) {
  GameObject* wallet = Node(EndGameStateBehaviour::kWalletLayer, canvas, true);
  GameObject* box = Box("Coins", wallet->transform(), {1.0f, 1.0f}, {-180.0f, -100.0f}, {300.0f, 100.0f});
  Fill(box, palette::kBand)->SetRaycastTarget(false);
  Coin("Coin", box->transform(), {0.0f, 0.5f}, {60.0f, 0.0f}, 80.0f);
  engine::Text* amount = Caption(Box("Amount", box->transform(), {0.0f, 0.5f}, {200.0f, 0.0f}, {200.0f, 100.0f}),
                                 "0", 50.0f, palette::kGold);  // room for "999.99M"
  amount->SetAlignment(engine::TextAnchor::MiddleLeft);
  amount->SetWordWrap(false);  // "12.35M" stays one word
  auto* label = wallet->AddComponent<ValueLabel>();
  label->value = &Flow().money;
  label->text = amount;
  label->metricPrefix = true;
}

void BuildStates(GameObject* flowObject) {
  FlowData& flow = Flow();
  auto* menu = flowObject->AddComponent<MenuStateBehaviour>();
  menu->m_nextState = &flow.inGame;
  menu->m_currentLevelIndex = &flow.levelPosition;
  menu->m_allLevels = &flow.levels;
  auto* win = flowObject->AddComponent<WinStateBehaviour>();
  win->m_allLevels = &flow.levels;
  win->m_currentLevelScriptableData = &flow.levelPosition;
  win->m_moneyAmountScriptableData = &flow.money;
  auto* lose = flowObject->AddComponent<LoseStateBehaviour>();
  lose->m_allLevels = &flow.levels;
  auto* shop = flowObject->AddComponent<ShopStateBehaviour>();
  shop->m_mainMenuState = &flow.menu;
  flow.idle.behaviour = engine::Ref<Framework::BasicStateBehaviour>();
  flow.menu.behaviour = menu;
  flow.inGame.behaviour = flowObject->AddComponent<InGameStateBehaviour>();
  flow.win.behaviour = win;
  flow.lose.behaviour = lose;
  flow.shop.behaviour = shop;
  auto* runner = flowObject->AddComponent<Framework::StateMachineRunner>(&flow.stateMachine);
  // Play starting is the start of the level for the level analytics.
  runner->stateChanged.Add(runner, [](Framework::State*, Framework::State* to) {
    if (to == &Flow().inGame && Tarnkit::LevelManager::Instance) Tarnkit::LevelManager::Instance->OnGameStart();
  });
  ShowInterstitialsAtLevelChanges(*runner);

  auto* controller = flowObject->AddComponent<GameController>();
  controller->m_stateMachineDescription = &flow.stateMachine;
  controller->m_idleState = &flow.idle;
  controller->m_menuState = &flow.menu;
  controller->m_shopState = &flow.shop;
}

}  // namespace

void BuildFlowObjects() {
  InstallFlowSounds();
  Framework::CanvasTouchHitTest::Install();

  GameObject* flowObject = GameObject::Create("GameFlow");
  BuildStates(flowObject);
  auto* gameUi = flowObject->AddComponent<SkeletonGameUI>();
  auto* back = flowObject->AddComponent<Framework::BackButtonBehaviour>();
  // Escape with no window on the stack opens the options; with them open, closes them.
  back->onBack = [] {
    if (GameController* c = GameController::Instance()) c->OpenOptions("BackButton");
  };
  RegisterFlowWindows(*flowObject->AddComponent<GameWindowDirectory>());

  GameObject* canvasObject = GameObject::CreateWith<engine::RectTransform>("FlowCanvas");
  canvasObject->AddComponent<engine::Canvas>()->SetSortingOrder(kFlowCanvasOrder);
  engine::Transform* canvas = canvasObject->transform();
  BuildGameplayLayer(canvas, gameUi);
  BuildWallet(canvas);
  BuildMenu(canvas, gameUi);
  Node(GameWindowDirectory::kGameplayNode, canvas, true);
  Node(GameWindowDirectory::kMainMenuNode, canvas, true);
}

}  // namespace content
