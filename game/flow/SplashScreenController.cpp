/*
 * Picks the level entry to start with and hands it to the loading manager, together with the
 * splash's loading screen and a start routine that lasts one frame.
 */
#include "game/flow/SplashScreenController.h"

#include <cstdio>

#include "framework/loading/LoadingManager.h"
#include "game/flow/LevelSelection.h"

void SplashScreenController::Start() {
  Framework::LoadingSettings settings;
  settings.loadingScreen = m_splashLoadingScreen;
  settings.loadingStarted = [this] { return LoadingStarted(); };
  if (!m_levelCollection || m_levelCollection->empty()) {
    std::fprintf(stderr, "splash: no level to load\n");
    return;
  }
  Framework::LevelCollection::Entry first = LevelSelection::SavedLevelEntry(*m_levelCollection);
  // At(0) is valid here because an empty collection has already returned.
  if (!first) first = m_levelCollection->At(0);
  Framework::LoadingManager::GetOrCreate()->Load(std::move(first), settings);
}

engine::Routine SplashScreenController::LoadingStarted() { co_await engine::NextFrame{}; }
