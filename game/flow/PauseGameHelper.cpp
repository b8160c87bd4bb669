#include "game/flow/PauseGameHelper.h"

#include <cstdio>

#include "engine/time/Time.h"

void PauseGameHelper::PauseGame(bool pause, const engine::Object* pauseSource) {
  if (!pauseSource) {
    std::fprintf(stderr, "PauseGameHelper: a pause or resume without an owner is ignored\n");
    return;
  }
  // Paused with no live owner: nobody could ever resume, so the next pause takes it over.
  if (pause && (!m_isPaused || !m_pauseSource)) {
    m_isPaused = true;
    m_pauseSource = pauseSource;
    engine::Time::SetTimeScale(0.0f);
    return;
  }
  if (m_isPaused && !pause && m_pauseSource == pauseSource) ForceUnpauseGame();
}

void PauseGameHelper::ForceUnpauseGame() {
  m_isPaused = false;
  m_pauseSource = nullptr;
  engine::Time::SetTimeScale(1.0f);
}
