/*
 * Holds the enter and exit steps that the end states share, and the lookup of the current level.
 */
#include "game/flow/EndGameStateBehaviour.h"

#include "framework/loading/LoadingManager.h"
#include "framework/ui/BackButtonBehaviour.h"
#include "framework/ui/UINode.h"
#include "game/flow/GameLevelInfo.h"

void EndGameStateBehaviour::EnterEndState() {
  BasicStateBehaviour::OnStateEnter();
  Framework::BackButtonBehaviour::SetBehaviourOn(false);
}

void EndGameStateBehaviour::OnStateExit() {
  BasicStateBehaviour::OnStateExit();
  Framework::UINode::SetNodeActive(kWalletLayer, true);
  // GameController::ChangeLevel closes all windows before it changes state, so the window may
  // already be closed here.
  if (Framework::Window* w = m_endGameWindow.get(); w && w->IsOpen()) {
    w->Close(Framework::WindowCloseMode::NonUserControlled, false);
  }
}

std::shared_ptr<GameLevelInfo> EndGameStateBehaviour::CurrentLevel() {
  const Framework::LoadingManager* loading = Framework::LoadingManager::Instance();
  if (!loading) return nullptr;
  // The cast also gives null when the current level is another kind of LevelEntry.
  return std::dynamic_pointer_cast<GameLevelInfo>(loading->currentLevel());
}
