// The save manager's care of the file: what it does with a save it cannot use (each one
// kept under a name of its own, every value that reads kept, a file it cannot open left
// alone), what it tells the player, and the saves it makes when the game may be gone next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "game/levels/SaveManager.h"
#include "tests/support/TempPath.h"

namespace {

using Tarnkit::SaveManager;
namespace fs = std::filesystem;

// Gives each test an empty data directory and a cleared save record. Tests put a file in place
// first and then call StartRun, because the file is read when the save manager is created.
class SaveManagerTest : public ::testing::Test {
 protected:
  fs::path dir = test_support::UniqueTempPath("tl-save-manager");
  engine::Engine engine;

  SaveManagerTest() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Application::SetDataDirectory(dir.string());
    SaveManager::ResetStatics();
  }
  ~SaveManagerTest() override {
    SaveManager::ResetStatics();
    engine::Application::SetDataDirectory("");
    // A test may leave Save.s without permissions, as a dangling link or not there at all. The
    // error code takes up such failures, since an exception leaving a destructor would end the
    // test program.
    std::error_code ec;
    fs::permissions(dir / "Save.s", fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }
  fs::path savePath() const { return dir / "Save.s"; }
  // A file that is missing or cannot be opened reads as empty text, so a search for an element in
  // it finds nothing.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is on disk before a save manager looks for it.
  void Write(const std::string& text) const { std::ofstream(savePath()) << text; }
  /// A save manager as a run of the game makes it (the previous run's one gone).
  SaveManager* StartRun() {
    // Destroyed at once, so the old manager is gone before the new one is created and the two
    // never run side by side.
    if (SaveManager::Instance) engine::DestroyImmediate(SaveManager::Instance->gameObject());
    return engine::GameObject::Create("Save")->AddComponent<SaveManager>();
  }
  // Taking the notices also empties the list, so a second call returns only what was said since
  // the first. The tests use this to show that something is told once.
  static std::string AllNotices() {
    std::string all;
    for (const std::string& n : SaveManager::TakeNotices()) all += n + "\n";
    return all;
  }
};

TEST_F(SaveManagerTest, EveryUnreadableFileIsKeptUnderItsOwnNameAndTheGameSavesOnNormally) {
  // Three ways to be unreadable: cut off in the middle, no XML at all, and well-formed XML with a
  // different root element.
  const std::string broken[] = {"<SaveContainer><progression><level>7</lev", "not xml at all", "<Other/>"};
  const std::string names[] = {"Save.s.bad", "Save.s.bad.1", "Save.s.bad.2"};
  for (int run = 0; run < 3; ++run) {
    Write(broken[run]);
    StartRun();
    // The run before left level 3 in the static record and in its save, so level 1 shows that this
    // run really began with a new record.
    EXPECT_EQ(SaveManager::saveContainer.progression.level, 1) << "run " << run;
    EXPECT_TRUE(SaveManager::saveContainer.isFirstLaunch);
    const std::string said = AllNotices();
    EXPECT_NE(said.find((dir / names[run]).string()), std::string::npos) << "says where the file went: " << said;
    SaveManager::saveContainer.progression.level = 3;
    EXPECT_TRUE(SaveManager::Save(true)) << "run " << run;
    EXPECT_NE(Read(savePath()).find("<level>3</level>"), std::string::npos);
  }
  // Compared only after the last run, because a later copy could have overwritten an earlier one.
  for (int run = 0; run < 3; ++run) EXPECT_EQ(Read(dir / names[run]), broken[run]) << "no copy replaced another";
}

TEST_F(SaveManagerTest, ADirectoryInThePlaceOfTheSaveIsMovedAsideBesideAnOlderCopy) {
  std::ofstream(dir / "Save.s.bad") << "an older copy";
  // The directory is not empty, so the test also shows that its contents move along with it. The
  // plain .bad name is taken, which makes .bad.1 the next free one.
  fs::create_directories(savePath() / "inside");
  StartRun();
  EXPECT_TRUE(fs::is_directory(dir / "Save.s.bad.1" / "inside"));
  EXPECT_EQ(Read(dir / "Save.s.bad"), "an older copy");
  EXPECT_NE(AllNotices().find("Save.s.bad.1"), std::string::npos);
  SaveManager::saveContainer.progression.coins = 12;
  ASSERT_TRUE(SaveManager::Save(true)) << "saves of this run work";
  EXPECT_TRUE(fs::is_regular_file(savePath()));
}

TEST_F(SaveManagerTest, OneValueOutOfRangeKeepsTheRestOfTheRecordAndTheOriginalAside) {
  // 1E+39 is more than a float can hold (about 3.4E+38), while everything around it is valid. Only
  // that value may fall back to its default.
  const std::string original =
      "<SaveContainer><isFirstLaunch>false</isFirstLaunch><settings><isSoundsOn>false</isSoundsOn></settings>"
      "<progression><coins>500</coins><level>7</level><levelDuration>1E+39</levelDuration></progression>"
      "</SaveContainer>";
  Write(original);
  StartRun();
  EXPECT_EQ(SaveManager::saveContainer.progression.level, 7);
  EXPECT_EQ(SaveManager::saveContainer.progression.coins, 500);
  EXPECT_FALSE(SaveManager::saveContainer.settings.isSoundsOn);
  EXPECT_EQ(SaveManager::saveContainer.progression.levelDuration, 0.0f) << "the one bad value falls back";
  EXPECT_FALSE(SaveManager::saveContainer.isFirstLaunch);
  EXPECT_EQ(Read(dir / "Save.s.bad"), original) << "the original is kept aside";
  const std::string said = AllNotices();
  // The player is told both which value was lost and where the original file is.
  EXPECT_NE(said.find("levelDuration"), std::string::npos) << said;
  EXPECT_NE(said.find((dir / "Save.s.bad").string()), std::string::npos) << said;
  ASSERT_TRUE(SaveManager::Save(true));
  EXPECT_NE(Read(savePath()).find("<level>7</level>"), std::string::npos);
}

// A file that cannot be opened may still hold good progress, unlike one that opens and does not
// parse. So it is neither renamed nor replaced, and for the whole run even forced saves are
// refused.
TEST_F(SaveManagerTest, AFileThatCannotBeOpenedIsLeftAloneAndNeverWrittenOver) {
  struct Case {
    const char* name;
    bool needsNonRoot;
    void (*makeUnopenable)(const fs::path& save, const fs::path& dir);
  };
  const Case cases[] = {
      {"no permission", true, [](const fs::path& save, const fs::path&) { fs::permissions(save, fs::perms::none); }},
      // The save a link to storage that is not there (a card taken out): the progress may
      // come back with it.
      {"a link to storage that is gone", false,
       [](const fs::path& save, const fs::path& dir) {
         // The progress moves to another name, and Save.s becomes a link into a directory that
         // does not exist. The link itself is there, but opening it fails.
         fs::rename(save, dir / "elsewhere");
         fs::create_symlink(dir / "card" / "Save.s", save);
       }},
  };
  const std::string progress = "<SaveContainer><progression><level>40</level></progression></SaveContainer>";
  for (const Case& c : cases) {
    if (c.needsNonRoot && geteuid() == 0) continue;  // root opens any file
    SCOPED_TRACE(c.name);
    SaveManager::ResetStatics();
    std::error_code ec;
    // Clears what the case before left. Removing a link removes only the link, not the file it
    // points to.
    fs::remove(savePath(), ec);
    Write(progress);
    c.makeUnopenable(savePath(), dir);
    StartRun();
    EXPECT_EQ(SaveManager::saveContainer.progression.level, 1) << "play goes on from a new record";
    // symlink_status looks at the link itself. A plain exists follows it and would call a dangling
    // link absent, so a link wrongly set aside would go unnoticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "Save.s.bad"))) << "not set aside: it may be whole";
    EXPECT_NE(AllNotices().find("could not be opened"), std::string::npos);
    SaveManager::saveContainer.progression.level = 2;
    EXPECT_FALSE(SaveManager::Save(true));
    EXPECT_TRUE(fs::exists(fs::symlink_status(savePath())));
    // Makes the file readable again for the comparison below. For the dangling link this fails,
    // and the error code absorbs it.
    fs::permissions(savePath(), fs::perms::owner_read | fs::perms::owner_write, ec);
    // In the link case the progress lies under the name it was moved to, because the link still
    // leads nowhere.
    const fs::path real = fs::is_symlink(savePath()) ? dir / "elsewhere" : savePath();
    EXPECT_EQ(Read(real), progress) << "the real progress is untouched";
    EXPECT_TRUE(fs::is_symlink(savePath()) || c.needsNonRoot) << "the link is not replaced by a new file";
    EXPECT_EQ(AllNotices(), "") << "told once";
  }
}

TEST_F(SaveManagerTest, AFailedSaveIsToldToThePlayerOnceUntilASaveWorksAgain) {
  StartRun();
  // A save is first written to Save.s.tmp, and a directory of that name stops the write before
  // Save.s is touched.
  fs::create_directories(dir / "Save.s.tmp");  // the write has nowhere to go
  EXPECT_FALSE(SaveManager::Save(true));
  EXPECT_FALSE(SaveManager::Save(true));
  const std::string said = AllNotices();
  EXPECT_NE(said.find("could not be saved"), std::string::npos) << said;
  // The first and the last match are at the same place, so the message appears exactly once for
  // the two failed saves.
  EXPECT_EQ(said.find("could not be saved"), said.rfind("could not be saved")) << "once: " << said;
  fs::remove_all(dir / "Save.s.tmp");
  // A save that works ends the silence, so the next failure counts as new and is told again.
  EXPECT_TRUE(SaveManager::Save(true));
  fs::create_directories(dir / "Save.s.tmp");
  EXPECT_FALSE(SaveManager::Save(true));
  EXPECT_NE(AllNotices().find("could not be saved"), std::string::npos) << "a new failure is told again";
}

// No frames run here, so the time stays within the throttle of the first forced save, and each
// unforced save is dropped. Every event has to write regardless.
TEST_F(SaveManagerTest, QuittingLosingFocusAndGoingToTheBackgroundWriteWhatTheThrottleDropped) {
  using engine::ApplicationEvent;
  const ApplicationEvent events[] = {ApplicationEvent::FocusLost, ApplicationEvent::Minimized,
                                     ApplicationEvent::WillEnterBackground, ApplicationEvent::DidEnterBackground,
                                     ApplicationEvent::Quitting};
  StartRun();
  ASSERT_TRUE(SaveManager::Save(true));
  int coins = 0;
  for (ApplicationEvent e : events) {
    // A new number for each event, so finding it in the file proves that this event wrote it and
    // not an earlier one.
    SaveManager::saveContainer.progression.coins = ++coins;
    EXPECT_FALSE(SaveManager::Save(false)) << "within 10 s of the last write: dropped";
    EXPECT_EQ(Read(savePath()).find("<coins>" + std::to_string(coins) + "</coins>"), std::string::npos);
    engine::Application::Raise(e);
    EXPECT_NE(Read(savePath()).find("<coins>" + std::to_string(coins) + "</coins>"), std::string::npos)
        << "event " << static_cast<int>(e);
  }
  // A save manager that has gone listens no more.
  engine::DestroyImmediate(SaveManager::Instance->gameObject());
  // With the file gone, any write after the manager's end would show up as a new file.
  fs::remove(savePath());
  engine::Application::Raise(ApplicationEvent::Quitting);
  EXPECT_FALSE(fs::exists(savePath()));
}

// As the game saves: in the background. A failure is told once the write is done, and a
// save reaches the disk before the game may go (an application event, the manager's end).
TEST_F(SaveManagerTest, SavesInTheBackgroundAreOnTheDiskWhenTheGameMayGo) {
  SaveManager::writeInBackground = true;
  StartRun();
  auto coinsOnDisk = [&](int coins) {
    return Read(savePath()).find("<coins>" + std::to_string(coins) + "</coins>") != std::string::npos;
  };
  SaveManager::saveContainer.progression.coins = 7;
  // In the background, true does not yet mean the file is written; FinishWrites waits until it is.
  EXPECT_TRUE(SaveManager::Save(true));
  SaveManager::FinishWrites();
  EXPECT_TRUE(coinsOnDisk(7));
  int coins = 10;
  for (auto e : {engine::ApplicationEvent::FocusLost, engine::ApplicationEvent::DidEnterBackground,
                 engine::ApplicationEvent::Quitting}) {
    SaveManager::saveContainer.progression.coins = ++coins;
    // There is no FinishWrites after this: the event itself must not return before the save is on
    // disk.
    engine::Application::Raise(e);
    EXPECT_TRUE(coinsOnDisk(coins)) << "event " << static_cast<int>(e);
  }

  fs::create_directories(dir / "Save.s.tmp");
  for (int i = 0; i < 2; ++i) {
    SaveManager::Save(true);
    // Waiting in each round lets the first failure be known before the second save starts, so the
    // single notice below covers two separate failures.
    SaveManager::FinishWrites();
  }
  const std::string said = AllNotices();
  EXPECT_NE(said.find("could not be saved"), std::string::npos) << said;
  EXPECT_EQ(said.find("could not be saved"), said.rfind("could not be saved")) << "once: " << said;
  fs::remove_all(dir / "Save.s.tmp");

  SaveManager::saveContainer.progression.coins = 99;
  SaveManager::Save(true);
  // Destroyed right after the save was started, with no wait in between, so the file can be
  // complete only if the destruction waits for it.
  engine::DestroyImmediate(SaveManager::Instance->gameObject());
  EXPECT_TRUE(coinsOnDisk(99)) << "the manager's end waits for its writes";
  EXPECT_EQ(AllNotices(), "") << "the write after the failures worked";
}

}  // namespace
