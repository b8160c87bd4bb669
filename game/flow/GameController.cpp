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
  Framework::LoadingManager* loading = Framework::LoadingManager::GetOrCreate();
  // The level being left stands still while the screen closes over it: a glide or a fight
  // that ends then must not win or lose (and save) a level the player has left. The pause
  // is the loading's; it ends when the next level is there, or with the loading anyway.
  PauseGameHelper::PauseGame(true, loading);
  loading->loadingEnded.Remove(loading);
  loading->loadingEnded.Add(loading, [owner = engine::Ref<Framework::LoadingManager>(loading)](
                                         const Framework::LevelEntry&) {
    if (Framework::LoadingManager* l = owner.get()) {
      l->loadingEnded.Remove(l);
      PauseGameHelper::PauseGame(false, l);
    }
  });
  if (!loading->Load(std::move(level), settings)) PauseGameHelper::PauseGame(false, loading);
}

bool GameController::RestartLevel() {
  Framework::LoadingManager* loading = Framework::LoadingManager::GetOrCreate();
  if (!loading->currentLevel() || loading->isLoading()) return false;
  const Tarnkit::LevelManager* level = Tarnkit::LevelManager::Instance;
  if (level && level->stats().ended()) {
    std::fprintf(stderr, "GameController: the level has ended; its result comes, no restart\n");
    return false;
  }
  return PlaySavedLevel();
}

bool GameController::PlaySavedLevel() {
  Framework::LoadingManager* loading = Framework::LoadingManager::GetOrCreate();
  if (!loading->currentLevel() || loading->isLoading()) return false;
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
  if (const Framework::LoadingManager* loading = Framework::LoadingManager::Instance()) {
    PauseGameHelper::PauseGame(false, loading);  // the new level runs
  }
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
