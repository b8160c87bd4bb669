// Memory of a drawing headless run: the game itself (a child process) plays 48 levels with
// --draw, and its resident set is read as each level ends. Prints the last level's over
// the first's, which stays near 1 when the run keeps its memory flat.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kLevels = 48;

// VmRSS of `pid` in kB, or -1.
long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

}  // namespace

int main() {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("tl-bench-rss-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  int out[2];
  if (pipe(out) != 0) return 1;
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    const std::string levels = std::to_string(kLevels);
    const std::string dir = data.string();
    execl(TL_GAME_BINARY, TL_GAME_BINARY, "--headless", "--autoplay", "--draw", "--levels", levels.c_str(),
          "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  FILE* lines = fdopen(out[0], "r");
  std::vector<long> rss;  // kB after each level
  char buffer[512];
  while (lines && std::fgets(buffer, sizeof buffer, lines)) {
    if (std::string(buffer).rfind("level ", 0) != 0) continue;
    rss.push_back(ResidentKb(child));
    std::printf("%s  rss %ld kB\n", std::string(buffer).substr(0, std::string(buffer).find(',')).c_str(), rss.back());
    std::fflush(stdout);
  }
  if (lines) std::fclose(lines);
  int status = 0;
  waitpid(child, &status, 0);
  std::filesystem::remove_all(data);
  if (rss.size() < static_cast<size_t>(kLevels) || rss.front() <= 0) {
    std::fprintf(stderr, "the run ended after %zu levels\n", rss.size());
    return 1;
  }
  std::printf("ratio rss level-48/level-1: %.3f\n", static_cast<double>(rss.back()) / static_cast<double>(rss.front()));
  return 0;
}
