#include "engine/platform/web/BrowserStorage.h"

#include <filesystem>
#include <system_error>

#include <emscripten.h>

namespace engine::web {

namespace {

std::string g_synced;  // the directory's fingerprint when the last sync started

}  // namespace

std::string BrowserStorage::Fingerprint() {
  // Names, sizes and times of a handful of files: cheap enough for every frame.
  std::string print;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kDirectory, error)) {
    std::error_code e;
    const auto time = static_cast<long long>(entry.last_write_time(e).time_since_epoch().count());
    const auto size = entry.is_regular_file(e) ? entry.file_size(e) : 0;
    print += entry.path().string() + ':' + std::to_string(size) + ':' + std::to_string(time) + ';';
  }
  return print;
}

void BrowserStorage::SyncIfChanged() {
  // clang-format off
  const bool busy = EM_ASM_INT({ return Module.tlStorageBusy ? 1 : 0; });
  // clang-format on
  if (busy) return;
  std::string now = Fingerprint();
  if (now == g_synced) return;
  g_synced = std::move(now);
  // clang-format off
  EM_ASM({
    Module.tlStorageBusy = true;
    FS.syncfs(false, function(err) {
      Module.tlStorageBusy = false;
      if (err) console.error('storage: cannot write to IndexedDB: ' + err);
    });
  });
  // clang-format on
}

}  // namespace engine::web
