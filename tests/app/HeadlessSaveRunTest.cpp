// The game run from outside, headless, on hand-made save files in --data-dir: what it
// prints, how it ends and what it leaves in the data directory.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/shared/SaveContainer.h"
#include "tests/app/GameRun.h"
#include "tests/support/TempPath.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameRun;
using Tarnkit::SaveContainer;

// Each test puts a save file into a fresh data directory, runs the game on it and then looks at
// the output, the exit and the files left behind. WriteSave takes either raw text, for saves that
// must be broken, or a record, which goes through the container's own writer. Play runs the game
// to its end; the signal test drives a GameRun itself because it has to act in the middle of a
// run. The directory outlives a single run, so later runs in a test see what earlier ones left.
class HeadlessSaveRun : public ::testing::Test {
 protected:
  fs::path dir = test_support::UniqueTempPath("tl-headless-save");
  HeadlessSaveRun() {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  ~HeadlessSaveRun() override { fs::remove_all(dir); }
  fs::path data() const { return dir / "data"; }
  fs::path save() const { return data() / "Save.s"; }
  void WriteSave(const std::string& text) const { std::ofstream(save()) << text; }
  void WriteSave(const SaveContainer& record) const { ASSERT_TRUE(record.Save(save().string())); }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  GameRun::Result Play(std::vector<std::string> args) const {
    // The bot is not switched on here, unlike in the level tests: a test that wants a level played
    // passes --autoplay itself.
    args.insert(args.begin(), {"--headless", "--data-dir", data().string()});
    return GameRun::Run(args, dir / "out.txt");
  }
  SaveContainer Saved() const {
    std::string error;
    // The loader's error text is shown if the save cannot be read; the test then goes on with a
    // default record.
    auto r = SaveContainer::Load(save().string(), &error);
    EXPECT_TRUE(r) << error;
    return r.value_or(SaveContainer{});
  }
};

TEST_F(HeadlessSaveRun, CoinsAndTheLevelPassTheIntRangeWithoutWrapping) {
  // The first case crosses the 32-bit limit during the run: 2147483640 + 10 = 2147483650, above
  // 2147483647. The second starts beyond it. In the third, INT64_MAX - 8 + 40 would overflow, so
  // the coins must stop at INT64_MAX, and the level, already at INT32_MAX, must stay there.
  struct Case {
    int64_t coins;
    int32_t level;
    int32_t levelAfter;
    int64_t coinsAfter;
  };
  // Level 1 pays 10 coins; level 2147483647 plays the seventh entry, which pays 40.
  const Case cases[] = {{2'147'483'640, 1, 2, 2'147'483'650},
                        {3'000'000'000, 1, 2, 3'000'000'010},
                        {INT64_MAX - 8, INT32_MAX, INT32_MAX, INT64_MAX}};
  for (const Case& c : cases) {
    SaveContainer record;
    record.progression.coins = c.coins;
    record.progression.level = c.level;
    // The save is overwritten for each case, so no case builds on the result of the one before.
    WriteSave(record);
    const GameRun::Result r = Play({"--autoplay", "--levels", "1"});
    ASSERT_TRUE(r.exited) << r.out;
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("level " + std::to_string(c.level) + ": won in"), std::string::npos) << r.out;
    const SaveContainer after = Saved();
    EXPECT_EQ(after.progression.level, c.levelAfter) << c.coins;
    EXPECT_EQ(after.progression.coins, c.coinsAfter) << c.coins;
  }
}

TEST_F(HeadlessSaveRun, EachUnreadableSaveIsKeptUnderItsOwnNameAndSaidWhere) {
  const std::string broken[] = {"<SaveContainer><progression><level>9</lev", "\x01\x02 not a save"};
  // The order matters: the first run takes the plain name, and the second finds it in use and must
  // move on to the next number.
  const std::string names[] = {"Save.s.bad", "Save.s.bad.1"};
  for (int run = 0; run < 2; ++run) {
    WriteSave(broken[run]);
    const GameRun::Result r = Play({"--frames", "30"});
    ASSERT_TRUE(r.exited) << r.out;
    EXPECT_NE(r.out.find("kept as " + (data() / names[run]).string()), std::string::npos) << r.out;
    EXPECT_EQ(Read(data() / names[run]), broken[run]);
    // The level 9 in the cut-off text must not be salvaged.
    EXPECT_EQ(Saved().progression.level, 1) << "a fresh record, saved normally at quit";
  }
  // A directory standing where the save belongs, beside the older copies.
  fs::remove(save());
  // The second run left a regular file at this path, and a directory cannot be made until that is
  // gone.
  fs::create_directories(save());
  const GameRun::Result r = Play({"--autoplay", "--levels", "1"});
  ASSERT_TRUE(r.exited) << r.out;
  // With two copies already there, the directory gets the third name. Moving it aside frees the
  // path, so the win below can be written.
  EXPECT_TRUE(fs::is_directory(data() / "Save.s.bad.2"));
  EXPECT_EQ(r.out.find("could not be saved"), std::string::npos) << r.out;
  EXPECT_EQ(Saved().progression.level, 2) << "the win was saved";
  EXPECT_EQ(Read(data() / "Save.s.bad"), broken[0]);
}

TEST_F(HeadlessSaveRun, OneValueOutOfRangeCostsOnlyThatValue) {
  // 1E+39 is a well-formed number but lies above the largest float, about 3.4E+38.
  const std::string original =
      "<SaveContainer><progression><coins>777</coins><level>5</level><levelDuration>1E+39</levelDuration>"
      "</progression></SaveContainer>";
  WriteSave(original);
  const GameRun::Result r = Play({"--frames", "30"});
  ASSERT_TRUE(r.exited) << r.out;
  EXPECT_NE(r.out.find("levelDuration"), std::string::npos) << r.out;
  // The original text is kept whole even though the rest of the record could be used.
  EXPECT_EQ(Read(data() / "Save.s.bad"), original);
  const SaveContainer after = Saved();
  EXPECT_EQ(after.progression.level, 5);
  EXPECT_EQ(after.progression.coins, 777);
  // The run adds its own short playing time to the reset value, so the check is for a small number
  // and not for exactly 0.
  EXPECT_LT(after.progression.levelDuration, 10.0f) << "started again from 0";
}

TEST_F(HeadlessSaveRun, TheRecordIsWrittenWhenTheRunEndsAndWhenItIsStoppedBySignal) {
  SaveContainer record;
  record.progression.level = 3;
  WriteSave(record);
  // The end of --frames: nothing else writes in 2 s of menu, yet the time played is kept.
  GameRun::Result r = Play({"--frames", "120"});
  ASSERT_TRUE(r.exited);
  // The bound of 1.5 leaves some room below the 2 s of play.
  EXPECT_GT(Saved().progression.levelDuration, 1.5f) << "written at quit";

  for (int signal : {SIGTERM, SIGINT}) {
    // Writing the record again discards the time saved by the run before, so the last check cannot
    // pass on old data.
    WriteSave(record);
    // A hundred levels keep the bot busy, so that the run does not end by itself before the signal
    // arrives.
    GameRun run({"--headless", "--autoplay", "--levels", "100", "--data-dir", data().string()}, dir / "out.txt");
    ASSERT_TRUE(run.started());
    // Waiting for this line makes sure the signal lands during a level, when there is playing time
    // to save.
    ASSERT_TRUE(run.WaitForOutput("state: in-game", 60)) << run.Output();
    run.Signal(signal);
    r = run.Wait(30);
    EXPECT_FALSE(r.timedOut) << "the signal stops a headless run";
    // A signal left to its default action would kill the process; a normal exit with status 0
    // shows that the game handled it.
    ASSERT_TRUE(r.exited) << "signal " << signal << " ended it cleanly:\n" << r.out;
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("quit signal received"), std::string::npos);
    EXPECT_GT(Saved().progression.levelDuration, 0.0f) << "saved on the way out";
  }
}

}  // namespace
