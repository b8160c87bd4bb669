// Pauses the game by the engine's time scale, with one owner per pause: only the object
// that paused can resume, and a second pause while paused changes nothing.
#pragma once

#include "engine/core/Object.h"

class PauseGameHelper {
 public:
  /// Pause (`pause` true, when not paused: owner = `pauseSource`, time scale 0) or resume
  /// (`pause` false, by the owner only). Every other call is ignored, and so is a null
  /// source. The owner is held by a weak handle, so an object made later at a destroyed
  /// owner's address is not that owner. A pause whose owner has been destroyed without
  /// resuming has no owner left: it stays until ForceUnpauseGame or the next pause, which
  /// takes it over (and can then end it).
  static void PauseGame(bool pause, const engine::Object* pauseSource);
  /// Resumes whoever paused: no owner, time scale 1.
  static void ForceUnpauseGame();
  static bool IsPaused() { return m_isPaused; }
  /// The owner of the current pause; null when not paused or when the owner has gone.
  static const engine::Object* PauseSource() { return m_pauseSource.get(); }

 private:
  static inline bool m_isPaused = false;
  static inline engine::Ref<const engine::Object> m_pauseSource;
};
