#include "game/flow/GameController.h"

#include <cstdio>

#include "framework/loading/LoadingManager.h"
#include "framework/windows/Window.h"
#include "framework/windows/WindowManager.h"
#include "game/flow/GameWindowDirectory.h"
#include "game/flow/PauseGameHelper.h"

void GameController::ChangeLevel(std::shared_ptr<Framework::LevelEntry> level) {
  Framework::WindowManager::CloseAllWindows(false, Framework::WindowCloseMode::NonUserControlled);
  if (m_stateMachineDescription) m_stateMachineDescription->StartTransition(m_idleState);
  Framework::LoadingManager::GetOrCreate()->Load(std::move(level));
}

void GameController::OpenShop(const std::string&) {
  if (!m_stateMachineDescription) {
    std::fprintf(stderr, "GameController: no state machine; the shop is not opened\n");
    return;
  }
  m_stateMachineDescription->StartTransition(m_shopState);
}

void GameController::OpenOptions(const std::string&) {
  Framework::Window* window = GameWindowDirectory::OpenOptionsWindow(
      m_dummySoundState, m_dummyMusicState, [this](bool on) { m_dummySoundState = on; },
      [this](bool on) { m_dummyMusicState = on; });
  if (!window) return;
  // Reopening an open window must not leave a second handler behind.
  window->Closed.Remove(this);
  window->Closed.Add(this, [this](Framework::Window& closed) {
    closed.Closed.Remove(this);
    PauseGameHelper::PauseGame(false, this);
  });
  PauseGameHelper::PauseGame(true, this);
}

engine::Routine GameController::InitializeBeforeLoadingEnds(const Framework::LoadingProgress&,
                                                            const Framework::LoadingSettings&,
                                                            const Framework::LevelEntry&) {
  if (m_stateMachineDescription && m_stateMachineDescription->currentState() != m_menuState) {
    m_stateMachineDescription->StartTransition(m_menuState);
  }
  co_return;
}

void GameController::OnDestroy() {
  PauseGameHelper::PauseGame(false, this);
  SingleInstance::OnDestroy();
}
