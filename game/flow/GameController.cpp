#include "game/flow/GameController.h"

#include <cstdio>

#include "framework/loading/LoadingManager.h"
#include "framework/windows/Window.h"
#include "framework/windows/WindowManager.h"
#include "game/flow/GameWindowDirectory.h"
#include "game/flow/LevelSelection.h"
#include "game/flow/PauseGameHelper.h"
#include "game/flow/SoundSwitches.h"
#include "game/levels/LevelManager.h"

void GameController::ChangeLevel(std::shared_ptr<Framework::LevelEntry> level) {
  ChangeLevel(std::move(level), Framework::LoadingManager::GetOrCreate()->defaultSettings);
}

void GameController::ChangeLevel(std::shared_ptr<Framework::LevelEntry> level,
                                 const Framework::LoadingSettings& settings) {
  Framework::WindowManager::CloseAllWindows(false, Framework::WindowCloseMode::NonUserControlled);
  if (m_stateMachineDescription) m_stateMachineDescription->StartTransition(m_idleState);
  Framework::LoadingManager::GetOrCreate()->Load(std::move(level), settings);
}

bool GameController::RestartLevel() {
  Framework::LoadingManager* loading = Framework::LoadingManager::GetOrCreate();
  if (!loading->currentLevel() || loading->isLoading()) return false;
  const Tarnkit::LevelManager* level = Tarnkit::LevelManager::Instance;
  if (level && level->stats().ended()) {
    std::fprintf(stderr, "GameController: the level has ended; its result comes, no restart\n");
    return false;
  }
  Framework::LoadingSettings settings = loading->defaultSettings;
  settings.parameters.Register(kStartPlaying, true);
  Framework::LevelCollection::Entry same = loading->currentLevel();
  ChangeLevel(m_allLevels ? LevelSelection::EntryToPlay(*m_allLevels, std::move(same)) : std::move(same), settings);
  return true;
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
      SoundSwitches::SoundOn(), SoundSwitches::MusicOn(), &SoundSwitches::SetSoundOn, &SoundSwitches::SetMusicOn);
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
                                                            const Framework::LoadingSettings& settings,
                                                            const Framework::LevelEntry&) {
  if (m_stateMachineDescription && m_stateMachineDescription->currentState() != m_menuState) {
    m_stateMachineDescription->StartTransition(m_menuState);
  }
  // Through the menu, so a level starts with the menu's set-up however it is played.
  if (m_stateMachineDescription && m_inGameState && settings.parameters.Get<bool>(kStartPlaying).value_or(false)) {
    m_stateMachineDescription->StartTransition(m_inGameState);
  }
  co_return;
}

void GameController::OnDestroy() {
  PauseGameHelper::PauseGame(false, this);
  SingleInstance::OnDestroy();
}
