#include "content/FlowScene.h"

#include "content/AdsContent.h"
#include "content/CanvasOrder.h"
#include "content/CoinsContent.h"
#include "content/DebugConsolePanel.h"
#include "content/FlowData.h"
#include "content/FlowWidgets.h"
#include "content/FlowWindows.h"
#include "content/GameplayScene.h"
#include "content/ScreenLayout.h"
#include "content/ScreensContent.h"
#include "content/Texts.h"
#include "content/UiKit.h"
#include "engine/ui/Canvas.h"
#include "framework/states/StateMachineRunner.h"
#include "framework/ui/BackButtonBehaviour.h"
#include "framework/ui/CanvasTouchHitTest.h"
#include "framework/ui/TouchArea.h"
#include "framework/ui/UINode.h"
#include "game/flow/GameController.h"
#include "game/flow/GameWindowDirectory.h"
#include "game/flow/InGameStateBehaviour.h"
#include "game/flow/LoseStateBehaviour.h"
#include "game/flow/MenuStateBehaviour.h"
#include "game/flow/ShopStateBehaviour.h"
#include "game/flow/SkeletonGameUI.h"
#include "game/flow/WinStateBehaviour.h"
#include "game/levels/LevelManager.h"
#include "game/screens/StartScreen.h"

namespace content {

using engine::GameObject;
using namespace ui;

namespace {

GameObject* Node(const std::string& id, engine::Transform* parent, bool active) {
  GameObject* go = Stretch(id, parent);
  go->AddComponent<Framework::UINode>(id);
  go->SetActive(active);
  return go;
}

// A tutorial picture over the tap-to-play message: the gesture drawn in symbols, and its words.
engine::GameObject* TutorialPicture(const char* name, engine::Transform* safe, const char* gesture, int words) {
  GameObject* picture = Pinned(name, safe, {0.5f, 0.0f}, {0.0f, 300.0f}, {760.0f, 220.0f});
  Plate(picture, palette::kBand, 40.0f)->SetRaycastTarget(false);
  Label(Box("Gesture", picture->transform(), {0.5f, 1.0f}, {0.0f, -60.0f}, {700.0f, 110.0f}), gesture, 90.0f);
  Label(Box("Words", picture->transform(), {0.5f, 0.0f}, {0.0f, 55.0f}, {720.0f, 90.0f}), Tx(words), 48.0f);
  picture->SetActive(false);
  return picture;
}

void BuildMenu(engine::Transform* canvas, SkeletonGameUI* gameUi) {
  FlowData& flow = Flow();
  GameObject* menu = Node(MenuStateBehaviour::kMenuNode, canvas, false);
  // First child, so everything drawn after it takes its own presses.
  GameObject* area = Stretch(MenuStateBehaviour::kMenuTouchArea, menu->transform());
  Fill(area, glm::vec4(0.0f));
  area->AddComponent<Framework::TouchArea>(MenuStateBehaviour::kMenuTouchArea);

  // Everything sits in the safe area's bands, where the camera leaves the arena out: the
  // title under the coin box, the hint and the buttons along the bottom.
  engine::Transform* safe = ScreenLayout::MakeSafeArea(menu->transform())->transform();
  engine::Text* title = ShadowLabel(Pinned("Title", safe, {0.5f, 1.0f}, {0.0f, -115.0f}, {760.0f, 130.0f}),
                                    flow.buildSettings.gameName, 110.0f);
  auto* levelLabel = menu->AddComponent<ValueLabel>();
  levelLabel->value = &flow.levelNumber;
  levelLabel->text = ShadowLabel(Pinned("Level", safe, {0.5f, 1.0f}, {0.0f, -250.0f}, {600.0f, 90.0f}), Tx(TextId::kLevelFormat, "1"),
                                 72.0f, palette::kGold);
  levelLabel->shadow = ShadowOf(levelLabel->text.get());
  levelLabel->format = Tx(TextId::kLevelFormat);

  GameObject* hint = Pinned("TapToPlay", safe, {0.5f, 0.0f}, {0.0f, 150.0f}, {760.0f, 110.0f});
  engine::Text* tapToPlay = ShadowLabel(hint, Tx(TextId::kTapToPlay), 84.0f);
  hint->AddComponent<PulsingText>();
  // The start screen: the title, the tutorial picture the settings choose, the message.
  auto* start = menu->AddComponent<Tarnkit::StartScreen>();
  start->buildSettings = &flow.buildSettings;
  start->gameSettings = &GameSettingsInUse();
  start->gameTitle = title;
  start->tapToPlayMessage = tapToPlay;
  start->tutoTapSwerve = TutorialPicture("TutoTapSwerve", safe, "\u261D \u2194", TextId::kTutoTapSwerve);
  start->tutoTapHold = TutorialPicture("TutoTapHold", safe, "\u261D \u25CF", TextId::kTutoTapHold);
  start->tutoTapSlide = TutorialPicture("TutoTapSlide", safe, "\u261D \u21C4", TextId::kTutoTapSlide);
  engine::Button* gear = MakeButton("SettingsButton", safe, {0.0f, 1.0f}, {0.0f, 0.0f}, {130.0f, 130.0f}, "\u2699",
                                    palette::kBlue, MenuStateBehaviour::kMenuNode, [] { OpenSettingsScreen(); });
  Pin(gear->gameObject(), {0.0f, 1.0f}, {0.0f, 0.0f});

  engine::Ref<SkeletonGameUI> ui(gameUi);
  engine::Button* options = MakeButton("OptionsButton", safe, {0.0f, 0.0f}, {0.0f, 0.0f}, {360.0f, 130.0f}, Tx(TextId::kOptions),
                                       palette::kBlue, MenuStateBehaviour::kMenuNode, [ui] {
                                         if (SkeletonGameUI* u = ui.get()) u->OptionsButtonClicked();
                                       });
  Pin(options->gameObject(), {0.0f, 0.0f}, {0.0f, 0.0f});
  engine::Button* shop = MakeButton("ShopButton", safe, {1.0f, 0.0f}, {0.0f, 0.0f}, {360.0f, 130.0f}, Tx(TextId::kShop),
                                    palette::kOrange, MenuStateBehaviour::kMenuNode, [] {
                                      if (GameController* c = GameController::Instance()) c->OpenShop("MainMenu");
                                    });
  Pin(shop->gameObject(), {1.0f, 0.0f}, {0.0f, 0.0f});
  BuildDebugConsole(menu->transform(), canvas);
}

GameObject* BuildGameplayLayer(engine::Transform* canvas, SkeletonGameUI* gameUi) {
  GameObject* layer = Node(InGameStateBehaviour::kGameplayLayer, canvas, false);
  // The buttons in the safe area's top-left corner, the coin box in the top-right one (the
  // wallet); the level played shows on the gameplay HUD (HudTemplate), centred under them.
  engine::Transform* safe = ScreenLayout::MakeSafeArea(layer->transform())->transform();
  // The pause button: the options over the running level, which stops while they show.
  engine::Ref<SkeletonGameUI> ui(gameUi);
  engine::Button* pause = MakeButton("PauseButton", safe, {0.0f, 1.0f}, {0.0f, 0.0f}, {110.0f, 110.0f}, "II",
                                     palette::kBlue, InGameStateBehaviour::kGameplayLayer, [ui] {
                                       if (SkeletonGameUI* u = ui.get()) u->OptionsButtonClicked();
                                     });
  Pin(pause->gameObject(), {0.0f, 1.0f}, {0.0f, 0.0f});
  // Restart: some capture orders leave a tile that no throw can line up any more; the
  // player then plays the level again from its start, at once, instead of being stuck.
  engine::Button* restart = MakeButton("RestartButton", safe, {0.0f, 1.0f}, {0.0f, 0.0f}, {110.0f, 110.0f},
             "\u21BB", palette::kBlue, InGameStateBehaviour::kGameplayLayer, [] {
               if (GameController* controller = GameController::Instance()) controller->RestartLevel();
             });
  Pin(restart->gameObject(), {0.0f, 1.0f}, {130.0f, 0.0f});
  return layer;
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
  controller->m_inGameState = &flow.inGame;
  controller->m_allLevels = &flow.levels;
}

}  // namespace

engine::Transform* BuildFlowObjects() {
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
  canvasObject->AddComponent<engine::Canvas>()->SetSortingOrder(CanvasOrder::kFlow);
  engine::Transform* canvas = canvasObject->transform();
  GameObject* gameplayLayer = BuildGameplayLayer(canvas, gameUi);
  BuildCurrencyHud();  // the coin counter, on a canvas of its own over the windows
  BuildMenu(canvas, gameUi);
  // The windows' parents on a canvas of their own, over whatever a level shows of its own
  // (the unplayable level's panel sits over the menu's touch area).
  GameObject* windowsObject = GameObject::CreateWith<engine::RectTransform>("WindowCanvas");
  windowsObject->AddComponent<engine::Canvas>()->SetSortingOrder(CanvasOrder::kWindows);
  Node(GameWindowDirectory::kGameplayNode, windowsObject->transform(), true);
  Node(GameWindowDirectory::kMainMenuNode, windowsObject->transform(), true);
  return gameplayLayer->transform();
}

}  // namespace content
