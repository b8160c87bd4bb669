// Replays a harness from fuzz/ over the inputs kept for it, without libFuzzer, so every
// build (GCC too) checks the readers' contracts on the shipped files, the seeds and every
// input a fuzzer once broke (fuzz/regressions/<name>/), and on documents nested far deeper
// or tables far wider than any file should be (too big to keep as files). A broken contract aborts with the
// harness's message, naming the input first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// TL_REPLAY_INPUTS: the harness's folders and files, separated by ';'.
std::vector<fs::path> Inputs() {
  std::vector<fs::path> files;
  const std::string list = TL_REPLAY_INPUTS;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find(';', start), list.size());
    const fs::path entry = list.substr(start, end - start);
    start = end + 1;
    if (entry.empty() || !fs::exists(entry)) continue;
    if (fs::is_directory(entry)) {
      for (const auto& f : fs::directory_iterator(entry)) {
        if (f.is_regular_file() && f.path().filename().string()[0] != '.') files.push_back(f.path());
      }
    } else {
      files.push_back(entry);
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

int Replay(const std::string& bytes) {
  return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(TL_REPLAY_SUITE, EveryKeptInputKeepsTheReadersContract) {
  const std::vector<fs::path> files = Inputs();
  ASSERT_FALSE(files.empty()) << "no inputs found in " << TL_REPLAY_INPUTS;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replay: %s\n", file.string().c_str());
    EXPECT_EQ(Replay(bytes), 0) << file;
  }
}

TEST(TL_REPLAY_SUITE, HalfAMillionLevelsOfNestingKeepTheReadersContract) {
  // Deep enough to overflow the stack of anything that walks a document recursively.
  constexpr size_t kDepth = 500000;
  const std::pair<const char*, std::string> cases[] = {
      {"arrays", Repeat("[", kDepth) + Repeat("]", kDepth)},
      {"objects", Repeat("{\"a\":", kDepth) + "0" + Repeat("}", kDepth)},
      {"a field of arrays", "{\"size\": [4, 4], \"teams\": " + Repeat("[", kDepth) + Repeat("]", kDepth) + "}"},
      {"elements", "<SaveContainer>" + Repeat("<settings>", kDepth) + Repeat("</settings>", kDepth) + "</SaveContainer>"},
  };
  for (const auto& [what, bytes] : cases) {
    std::fprintf(stderr, "replay: %s, %zu levels deep\n", what, kDepth);
    EXPECT_EQ(Replay(bytes), 0) << what;
  }
}

TEST(TL_REPLAY_SUITE, AHundredThousandColumnsAndLinesKeepTheReadersContract) {
  // A text table read column by column, each line split again for every column, takes
  // hours on this; read line by line it takes as long as its size.
  constexpr size_t kCount = 100000;
  const std::pair<const char*, std::string> cases[] = {
      {"language columns", "id," + Repeat("1,", kCount) + "\n" + Repeat("x,y\n", kCount)},
      {"wide lines", "English,French\n" + Repeat(Repeat(",", 100) + "\n", kCount / 10)},
  };
  for (const auto& [what, bytes] : cases) {
    std::fprintf(stderr, "replay: %zu %s\n", kCount, what);
    EXPECT_EQ(Replay(bytes), 0) << what;
  }
}

}  // namespace
