// Lasting files in the browser: the data directory is an IndexedDB file system (IDBFS),
// mounted and read back before main runs (app/web/pre.js). Writes land in memory first;
// SyncIfChanged, called after each frame, copies them to IndexedDB once a file in the
// directory changed, so a save survives a reload. Web build only.
#pragma once

#include <string>

namespace engine::web {

class BrowserStorage {
 public:
  /// Where the page mounts the IndexedDB file system (the data directory on the web).
  static constexpr const char* kDirectory = "/tile-legion";
  /// Starts writing to IndexedDB when a file under kDirectory was written, renamed or
  /// removed since the last call (one sync at a time; a change during a sync is caught by
  /// the next call).
  static void SyncIfChanged();

 private:
  static std::string Fingerprint();
};

}  // namespace engine::web
