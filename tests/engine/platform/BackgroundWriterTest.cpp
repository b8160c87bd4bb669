// The background writer: the newest bytes win, every write is done by a flush or by the
// writer's end, and a failed write is told with its reason while the others go on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/platform/BackgroundWriter.h"
#include "tests/engine/platform/ScratchDirectory.h"

namespace engine {
namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(BackgroundWriter, EachPathEndsWithItsNewestBytesOnceFlushed) {
  testing::ScratchDirectory dir;
  BackgroundWriter writer;
  const std::string names[] = {"a.s", "b.s", "c.s"};
  for (int i = 0; i < 300; ++i) writer.Write((dir / names[i % 3]).string(), "write " + std::to_string(i));
  writer.Flush();
  EXPECT_EQ(Read(dir / "a.s"), "write 297");
  EXPECT_EQ(Read(dir / "b.s"), "write 298");
  EXPECT_EQ(Read(dir / "c.s"), "write 299");
  const std::vector<BackgroundWriter::Outcome> done = writer.TakeOutcomes();
  ASSERT_GE(done.size(), 3u);
  EXPECT_LE(done.size(), 300u);
  std::set<std::string> paths;
  for (const auto& o : done) {
    EXPECT_TRUE(o.written) << o.path << ": " << o.error;
    paths.insert(std::filesystem::path(o.path).filename().string());
  }
  EXPECT_EQ(paths, (std::set<std::string>{"a.s", "b.s", "c.s"}));
  EXPECT_TRUE(writer.TakeOutcomes().empty()) << "each outcome is told once";
  EXPECT_FALSE(std::filesystem::exists(dir / "a.s.tmp"));
}

TEST(BackgroundWriter, AFailedWriteIsToldWithItsReasonAndTheOthersAreDone) {
  testing::ScratchDirectory dir;
  std::filesystem::create_directories(dir / "blocked.s.tmp");  // the write has nowhere to go
  std::ofstream(dir / "blocked.s") << "old";
  BackgroundWriter writer;
  writer.Write((dir / "blocked.s").string(), "new");
  writer.Write((dir / "open.s").string(), "fine");
  writer.Flush();
  EXPECT_EQ(Read(dir / "blocked.s"), "old");
  EXPECT_EQ(Read(dir / "open.s"), "fine");
  const std::vector<BackgroundWriter::Outcome> done = writer.TakeOutcomes();
  ASSERT_EQ(done.size(), 2u);
  EXPECT_FALSE(done[0].written);
  EXPECT_NE(done[0].error.find("blocked.s.tmp"), std::string::npos) << done[0].error;
  EXPECT_TRUE(done[1].written);
}

TEST(BackgroundWriter, ItsEndFinishesEveryWriteAskedFor) {
  testing::ScratchDirectory dir;
  {
    BackgroundWriter writer;
    for (int i = 0; i < 40; ++i) writer.Write((dir / ("f" + std::to_string(i))).string(), std::to_string(i));
  }
  for (int i = 0; i < 40; ++i) EXPECT_EQ(Read(dir / ("f" + std::to_string(i))), std::to_string(i)) << i;
  BackgroundWriter unused;  // ends without ever having started a thread
}

}  // namespace
}  // namespace engine
