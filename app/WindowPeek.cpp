#include "app/WindowPeek.h"

#include "framework/loading/LoadingManager.h"
#include "framework/states/StateMachine.h"
#include "framework/ui/UINode.h"
#include "game/flow/GameController.h"
#include "game/flow/MenuStateBehaviour.h"
#include "game/hud/HUD.h"
#include "game/levels/LevelManager.h"
#include "engine/ui/Canvas.h"

namespace app {

bool WindowPeek::Accepts(const std::string& w) {
  return w == "WinScreen" || w == "LoseScreen" || w == "OptionsWindow" || w == "ShopWindow" || w == "play" ||
         w == "progress";
}

void WindowPeek::Update() {
  if (_done) {
    // The HUD opens once play has started: then the bar gets its fill.
    HUD* hud = HUD::Instance;
    if (what == "progress" && !_progressShown && hud && hud->canvas && hud->canvas->enabled()) {
      _progressShown = true;
      hud->SetProgression(0.6f);
    }
    return;
  }
  const Framework::LoadingManager* loading = Framework::LoadingManager::Instance();
  Framework::UINode* menu = Framework::UINode::Find(MenuStateBehaviour::kMenuNode);
  GameController* controller = GameController::Instance();
  if ((loading && loading->isLoading()) || !menu || !menu->gameObject()->activeSelf() || !controller) return;
  _done = true;
  Tarnkit::LevelManager* level = Tarnkit::LevelManager::Instance;
  if (what == "WinScreen" && level) level->Win();
  if (what == "LoseScreen" && level) level->Lose();
  if (what == "OptionsWindow") controller->OpenOptions("peek");
  if (what == "ShopWindow") controller->OpenShop("peek");
  if ((what == "play" || what == "progress") && controller->m_stateMachineDescription) {
    if (auto* next = static_cast<MenuStateBehaviour*>(controller->m_menuState->behaviour.get())) {
      controller->m_stateMachineDescription->StartTransition(next->m_nextState);
    }
  }
}

}  // namespace app
