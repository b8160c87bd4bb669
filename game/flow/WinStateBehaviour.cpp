#include "game/flow/WinStateBehaviour.h"

#include <cstdint>
#include <cstdio>

#include "framework/loading/LoadingManager.h"
#include "framework/ui/UINode.h"
#include "game/flow/GameController.h"
#include "game/flow/GameLevelInfo.h"
#include "game/flow/GameWindowDirectory.h"
#include "game/flow/LevelSelection.h"
#include "game/flow/SavedMoney.h"

void WinStateBehaviour::OnStateEnter() {
  EnterEndState();
  const std::shared_ptr<GameLevelInfo> level = CurrentLevel();
  // The level manager's win has credited the reward to the record already (with the next
  // level, in one save); the money only re-reads it, so nothing is paid twice.
  if (m_moneyAmountScriptableData) SavedMoney::Bind(*m_moneyAmountScriptableData);
  if (!level) {
    std::fprintf(stderr, "win state: the loading manager holds no game level\n");
  } else if (m_currentLevelScriptableData && m_allLevels) {
    m_currentLevelScriptableData->SetValue(m_allLevels->IndexOf(level.get()) + 1);
  }
  // The coin counter stays over the win window: the level's coins fly into it.
  m_endGameWindow = GameWindowDirectory::OpenEndGameWindow(true, level.get(), [this] { GoToNextLevel(); });
}

void WinStateBehaviour::GoToNextLevel() {
  const Framework::LoadingManager* loading = Framework::LoadingManager::Instance();
  if (!loading || !loading->currentLevel() || !m_allLevels) return;
  Framework::LevelCollection::Entry next = m_allLevels->Next(loading->currentLevel());
  if (!next) return;
  GameController* controller = GameController::Instance();
  if (!controller) return;
  controller->ChangeLevel(LevelSelection::EntryToPlay(*m_allLevels, std::move(next)));
}
