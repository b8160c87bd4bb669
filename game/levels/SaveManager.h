// Owns the one SaveContainer of the process and reads and writes "Save.s".
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/shared/SaveContainer.h"

namespace Tarnkit {

/// Made first in the gameplay scene and kept across scene loads; exactly one per process.
class SaveManager : public engine::Behaviour {
 public:
  static inline SaveContainer saveContainer;       ///< the record in use
  static constexpr const char* filename = "Save.s";
  static inline float lastTimeSaved = 0.0f;        ///< real seconds since start-up
  static inline float delayBetweenSaves = 10.0f;   ///< throttle of unforced saves, seconds
  static inline SaveManager* Instance = nullptr;   ///< the live save manager, if any

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Writes the record; unforced saves within `delayBetweenSaves` of the last are dropped.
  /// False when nothing was written (dropped, or the write failed: said on stderr).
  static bool Save(bool forceSave);
  /// Replaces the record by a new one; writes nothing.
  static void Clear();
  /// Where "Save.s" lives: the persistent data directory.
  static std::string SavePath();
  /// Resets the process-wide state (tests that start a fresh "process").
  static void ResetStatics();

 private:
  static void NewContainer();
};

}  // namespace Tarnkit
