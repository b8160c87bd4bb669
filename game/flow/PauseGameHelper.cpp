#include "game/flow/PauseGameHelper.h"

#include "engine/time/Time.h"

void PauseGameHelper::PauseGame(bool pause, const void* pauseSource) {
  if (!m_isPaused && pause) {
    m_isPaused = true;
    m_pauseSource = pauseSource;
    engine::Time::SetTimeScale(0.0f);
    return;
  }
  if (m_isPaused && !pause && pauseSource == m_pauseSource) ForceUnpauseGame();
}

void PauseGameHelper::ForceUnpauseGame() {
  m_isPaused = false;
  m_pauseSource = nullptr;
  engine::Time::SetTimeScale(1.0f);
}
