#include "engine/platform/SetAside.h"

#include <filesystem>
#include <system_error>

namespace engine {

namespace {
// Past this many copies something else is wrong.
constexpr int kMaxCopies = 1000;
}  // namespace

std::string SetAside(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  const std::string stem = path + ".bad";
  for (int i = 0; i < kMaxCopies; ++i) {
    const std::string candidate = i == 0 ? stem : stem + "." + std::to_string(i);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(candidate, ec))) continue;
    // Free a moment ago: only this process writes here, on its main thread.
    fs::rename(path, candidate, ec);
    if (!ec) return candidate;
    if (error) *error = ec.message();
    return {};
  }
  if (error) *error = "every name up to " + stem + "." + std::to_string(kMaxCopies - 1) + " is taken";
  return {};
}

}  // namespace engine
