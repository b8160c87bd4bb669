/*
 * Presents a lost level: after the shared end-state entry it hides the wallet layer and opens the
 * end window with a retry callback. The retry reads the current level when pressed, not when the
 * window opened, and hands it to the game controller.
 */
#include "game/flow/LoseStateBehaviour.h"

#include "framework/loading/LoadingManager.h"
#include "framework/ui/UINode.h"
#include "game/flow/GameController.h"
#include "game/flow/GameLevelInfo.h"
#include "game/flow/GameWindowDirectory.h"
#include "game/flow/LevelSelection.h"

void LoseStateBehaviour::OnStateEnter() {
  EnterEndState();
  const std::shared_ptr<GameLevelInfo> level = CurrentLevel();
  Framework::UINode::SetNodeActive(kWalletLayer, false);
  m_endGameWindow = GameWindowDirectory::OpenEndGameWindow(false, level.get(), [this] { RetryLevel(); });
}

void LoseStateBehaviour::RetryLevel() {
  const Framework::LoadingManager* loading = Framework::LoadingManager::Instance();
  if (!loading || !loading->currentLevel()) return;
  GameController* controller = GameController::Instance();
  if (!controller) return;
  Framework::LevelCollection::Entry same = loading->currentLevel();
  // Only one branch runs, so the entry is moved once; without a collection it goes on uncorrected.
  controller->ChangeLevel(m_allLevels ? LevelSelection::EntryToPlay(*m_allLevels, std::move(same)) : std::move(same));
}
