// Owns the one SaveContainer of the process and reads and writes "Save.s".
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/shared/SaveContainer.h"

namespace engine {
enum class ApplicationEvent;
}

namespace Tarnkit {

/// Made first in the gameplay scene and kept across scene loads; exactly one per process.
///
/// A save file that was read and is not a record, or holds values that do not read, is
/// set aside under a name of its own ("Save.s.bad", "Save.s.bad.1", …) and play goes on
/// (from a new record, or from every value that did read); the next save writes "Save.s"
/// afresh. A file that cannot be opened at all is left where it is and never written over
/// in this run. Each of these, and a failed save, is told to the player (Notices).
class SaveManager : public engine::Behaviour {
 public:
  static inline SaveContainer saveContainer;       ///< the record in use
  static constexpr const char* filename = "Save.s";
  static inline float lastTimeSaved = 0.0f;        ///< real seconds since start-up
  static inline float delayBetweenSaves = 10.0f;   ///< throttle of unforced saves, seconds
  static inline SaveManager* Instance = nullptr;   ///< the live save manager, if any
  /// Saves go to the disk on the background writer's thread, so that no frame waits for
  /// the flush; a failure is told once the write is done (the next frame, or the next
  /// save). The game turns this on; off, Save() writes before it returns.
  static inline bool writeInBackground = false;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Writes the record; unforced saves within `delayBetweenSaves` of the last are dropped.
  /// False when nothing was written (dropped, or the write failed: said on stderr and to
  /// the player); written in the background, true once the write is asked for.
  static bool Save(bool forceSave);
  /// Returns once every save asked for is on the disk, and tells of any that failed.
  static void FinishWrites();
  /// Replaces the record by a new one; writes nothing.
  static void Clear();
  /// Where "Save.s" lives: the persistent data directory.
  static std::string SavePath();
  /// Resets the process-wide state (tests that start a fresh "process").
  static void ResetStatics();

  /// What the player must be told about the save file since the last call (a file set
  /// aside, values reset, a save that failed), oldest first; each message once.
  static std::vector<std::string> TakeNotices();
  /// True while the save file could not be opened at start and is left alone.
  static bool leavingFileAlone() { return _leaveFileAlone; }

 private:
  static void NewContainer();
  static void Tell(std::string message);
  /// Tells of the background saves done since the last call.
  static void CollectWrites();
  static void Judge(bool written, const std::string& error);
  /// Writes the record when the game quits or goes to the background, where the player
  /// may never come back to it.
  void OnApplicationEvent(engine::ApplicationEvent event);

  static inline std::vector<std::string> _notices;
  static inline bool _leaveFileAlone = false;
  static inline bool _lastSaveFailed = false;
};

}  // namespace Tarnkit
