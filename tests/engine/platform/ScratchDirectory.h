// A fresh directory under the system's temporary folder, removed with everything in it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace engine::testing {

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tl-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place and creates the directory. If it fails, _path
    // stays empty.
    if (mkdtemp(pattern.data())) _path = pattern;
  }
  ~ScratchDirectory() {
    std::error_code error;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    if (!_path.empty()) std::filesystem::remove_all(_path, error);
  }
  // A copy would delete the same directory a second time, while the other still uses it.
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return _path; }
  std::filesystem::path operator/(const std::string& name) const { return _path / name; }

 private:
  std::filesystem::path _path;
};

}  // namespace engine::testing
