// A save reaches the disk before its name does: the temporary file is flushed before the
// rename and the directory after it. This program stands in for fsync (the linker takes
// the program's own definition first) to see which files are flushed, when, and to make
// a flush fail.
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/shared/SaveContainer.h"
#include "tests/support/TempPath.h"

namespace {

struct Flush {
  std::string path;
  std::string targetThen;  // what the save file held at that moment
};
std::vector<Flush> g_flushes;
std::string g_target;
bool g_failTemporaryFlush = false;

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

extern "C" int fsync(int fd) {
  char link[4096];
  const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
  const std::string path = n > 0 ? std::string(link, static_cast<size_t>(n)) : "?";
  g_flushes.push_back({path, g_target.empty() ? "" : Read(g_target)});
  if (g_failTemporaryFlush && path.size() > 4 && path.compare(path.size() - 4, 4, ".tmp") == 0) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

namespace fs = std::filesystem;

class SaveDurability : public ::testing::Test {
 protected:
  fs::path dir = fs::canonical(fs::temp_directory_path()) / test_support::UniqueTempPath("tl-durable").filename();
  SaveDurability() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    g_target = (dir / "Save.s").string();
    g_flushes.clear();
    g_failTemporaryFlush = false;
  }
  ~SaveDurability() override {
    g_target.clear();
    fs::remove_all(dir);
  }
};

TEST_F(SaveDurability, TheFileIsFlushedBeforeTheRenameAndTheDirectoryAfterIt) {
  Tarnkit::SaveContainer record;
  record.progression.level = 8;
  std::string error;
  ASSERT_TRUE(record.Save(g_target, &error)) << error;
  ASSERT_EQ(g_flushes.size(), 2u);
  EXPECT_EQ(g_flushes[0].path, g_target + ".tmp") << "the new bytes first";
  EXPECT_EQ(g_flushes[0].targetThen, "") << "before the rename";
  EXPECT_EQ(g_flushes[1].path, dir.string()) << "then the directory";
  EXPECT_NE(g_flushes[1].targetThen.find("<level>8</level>"), std::string::npos) << "after the rename";
}

TEST_F(SaveDurability, AFailedFlushIsAFailedSaveAndTheOldFileStays) {
  Tarnkit::SaveContainer old;
  old.progression.level = 3;
  ASSERT_TRUE(old.Save(g_target));
  g_failTemporaryFlush = true;
  Tarnkit::SaveContainer record;
  record.progression.level = 4;
  std::string error;
  EXPECT_FALSE(record.Save(g_target, &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_NE(Read(g_target).find("<level>3</level>"), std::string::npos) << "the old save is whole";
  EXPECT_FALSE(fs::exists(g_target + ".tmp"));
}

// The preferences go to the disk the same way; saved again unchanged (every pause saves
// them), the file is left as it is and nothing is flushed.
TEST_F(SaveDurability, PreferencesAreFlushedAsTheSaveIsAndNotRewrittenUnchanged) {
  engine::Application::SetDataDirectory(dir.string());
  engine::PlayerPrefs::Reload();
  g_target = (dir / engine::PlayerPrefs::kFileName).string();
  engine::PlayerPrefs::SetInt("TutorialSwipeDone", 1);
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  ASSERT_EQ(g_flushes.size(), 2u);
  EXPECT_EQ(g_flushes[0].path, g_target + ".tmp");
  EXPECT_EQ(g_flushes[0].targetThen, "");
  EXPECT_EQ(g_flushes[1].path, dir.string());
  EXPECT_NE(g_flushes[1].targetThen.find("TutorialSwipeDone"), std::string::npos);
  struct stat before {};
  ASSERT_EQ(::stat(g_target.c_str(), &before), 0);
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  EXPECT_EQ(g_flushes.size(), 2u) << "nothing to write";
  struct stat after {};
  ASSERT_EQ(::stat(g_target.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a new one";
  engine::PlayerPrefs::SetInt("TutorialSwipeDone", 2);
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  EXPECT_EQ(g_flushes.size(), 4u) << "a change is written and flushed";
  EXPECT_NE(Read(g_target).find("2"), std::string::npos);
  // A failed flush keeps the old preferences whole.
  g_failTemporaryFlush = true;
  engine::PlayerPrefs::SetInt("TutorialSwipeDone", 3);
  EXPECT_FALSE(engine::PlayerPrefs::Save());
  EXPECT_NE(Read(g_target).find("\"TutorialSwipeDone\": 2"), std::string::npos) << Read(g_target);
  EXPECT_FALSE(fs::exists(g_target + ".tmp"));
  engine::Application::SetDataDirectory("");
  engine::PlayerPrefs::Reload();
}

}  // namespace
