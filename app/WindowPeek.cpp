/*
 * Waits for the menu to be ready, then opens the window or starts the play state that `what`
 * names, once. Update is meant to be called repeatedly: `_done` ends the waiting, and later calls
 * serve only "collect" and "progress", which need a second step once their screen is up.
 * `_progressShown` makes that step happen once too.
 */
#include "app/WindowPeek.h"

#include "content/ScreensContent.h"
#include "framework/loading/LoadingManager.h"
#include "framework/windows/WindowManager.h"
#include "game/flow/EndGameWindow.h"
#include "game/screens/ScreenSettings.h"
#include "game/screens/UIManager.h"
#include "framework/states/StateMachine.h"
#include "framework/ui/UINode.h"
#include "game/flow/GameController.h"
#include "game/flow/MenuStateBehaviour.h"
#include "game/hud/HUD.h"
#include "game/levels/LevelManager.h"
#include "engine/ui/Canvas.h"

namespace app {

// Exact, case-sensitive match. Each name here has a branch in Update; one added without a branch
// would set `_done` and open nothing.
bool WindowPeek::Accepts(const std::string& w) {
  return w == "WinScreen" || w == "LoseScreen" || w == "OptionsWindow" || w == "ShopWindow" || w == "play" ||
         w == "progress" || w == "SettingsScreen" || w == "NotationScreen" || w == "collect";
}

void WindowPeek::Update() {
  if (_done) {
    // The HUD opens once play has started: then the bar gets its fill.
    HUD* hud = HUD::Instance;
    // The win window's button pressed once it is up: the end screen's collect sequence.
    if (what == "collect" && !_progressShown) {
      for (Framework::Window* w : Framework::WindowManager::openWindows()) {
        auto* end = dynamic_cast<EndGameWindow*>(w);
        // Until the button and its parents are active nothing is latched, so the next call looks
        // again.
        if (end && end->IsOpen() && end->m_endGameButton && end->m_endGameButton->gameObject()->activeInHierarchy()) {
          _progressShown = true;
          end->m_endGameButton->Press();
        }
      }
    }
    if (what == "progress" && !_progressShown && hud && hud->canvas && hud->canvas->enabled()) {
      _progressShown = true;
      hud->SetProgression(0.6f);
    }
    return;
  }
  const Framework::LoadingManager* loading = Framework::LoadingManager::Instance();
  Framework::UINode* menu = Framework::UINode::Find(MenuStateBehaviour::kMenuNode);
  GameController* controller = GameController::Instance();
  // A missing loading manager counts as finished loading, while a missing menu or controller means
  // another try on the next call.
  if ((loading && loading->isLoading()) || !menu || !menu->gameObject()->activeSelf() || !controller) return;
  // Set before the branches run, so a request that finds no level is not tried again.
  _done = true;
  Tarnkit::LevelManager* level = Tarnkit::LevelManager::Instance;
  if ((what == "WinScreen" || what == "collect") && level) level->Win();
  if (what == "SettingsScreen" || what == "NotationScreen") content::OpenSettingsScreen();
  // "NotationScreen" also passes the test above, so the settings screen is opened before this one
  // is shown.
  if (what == "NotationScreen") Tarnkit::UIManager::StaticShowScreen(true, Tarnkit::ScreenSettings::kNotationScreen);
  if (what == "LoseScreen" && level) level->Lose();
  if (what == "OptionsWindow") controller->OpenOptions("peek");
  if (what == "ShopWindow") controller->OpenShop("peek");
  if ((what == "play" || what == "progress") && controller->m_stateMachineDescription) {
    // The cast is unchecked: the menu state's behaviour must be a MenuStateBehaviour, or null,
    // which skips the transition.
    if (auto* next = static_cast<MenuStateBehaviour*>(controller->m_menuState->behaviour.get())) {
      controller->m_stateMachineDescription->StartTransition(next->m_nextState);
    }
  }
}

}  // namespace app
