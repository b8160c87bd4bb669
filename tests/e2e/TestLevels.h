// The game's own assets with the test levels (tests/data/test_levels) as the plain
// catalogue: small levels that the tests drive by hand and whose layouts they rely on (a
// throw up takes the first level's two tiles, the second has three, the third leaves a long
// glide up, the seventh is lost by two throws up). The shipped levels change as designers
// tune them; these stay as the tests need them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace e2e {

/// While it lives, the assets folder ($TL_ASSETS) is a copy of the shipped one in
/// `root`/assets whose catalogue.json lists the test levels (their files joined to levels/;
/// the worlds catalogue stays as shipped). `root` is a scratch directory of its own, removed
/// with it. Configure the game after making it, and again after it has gone. The copy is the
/// test's own: a test may edit it (the settings) freely.
class TestLevels {
 public:
  explicit TestLevels(const std::filesystem::path& root) : _root(root), _assets(root / "assets") {
    namespace fs = std::filesystem;
    const fs::path source(TL_SOURCE_DIR);
    const fs::path levels = source / "tests" / "data" / "test_levels";
    fs::remove_all(_root);
    fs::create_directories(_root);
    fs::copy(source / "assets", _assets, fs::copy_options::recursive);
    fs::copy_file(levels / "catalogue.json", _assets / "catalogue.json", fs::copy_options::overwrite_existing);
    fs::copy(levels / "levels", _assets / "levels", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    setenv("TL_ASSETS", _assets.c_str(), 1);
  }
  ~TestLevels() {
    unsetenv("TL_ASSETS");
    std::error_code ignored;
    std::filesystem::remove_all(_root, ignored);
  }
  TestLevels(const TestLevels&) = delete;
  TestLevels& operator=(const TestLevels&) = delete;

  const std::filesystem::path& assets() const { return _assets; }

 private:
  std::filesystem::path _root;
  std::filesystem::path _assets;
};

}  // namespace e2e
