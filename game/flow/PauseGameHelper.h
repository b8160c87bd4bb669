// Pauses the game by the engine's time scale, with one owner per pause: only the object
// that paused can resume, and a second pause while paused changes nothing.
#pragma once

class PauseGameHelper {
 public:
  /// Pause (`pause` true, when not paused: owner = `pauseSource`, time scale 0) or resume
  /// (`pause` false, by the owner only, compared by identity). Every other call is ignored.
  static void PauseGame(bool pause, const void* pauseSource);
  /// Resumes whoever paused: no owner, time scale 1.
  static void ForceUnpauseGame();
  static bool IsPaused() { return m_isPaused; }
  /// The owner of the current pause, or null.
  static const void* PauseSource() { return m_pauseSource; }

 private:
  static inline bool m_isPaused = false;
  static inline const void* m_pauseSource = nullptr;
};
