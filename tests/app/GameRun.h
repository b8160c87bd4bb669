// Runs the built game as a player's shell would (tile-legion with arguments and an
// environment), captures what it prints and how it ended, and can stop it with a signal.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace test_support {

class GameRun {
 public:
  struct Result {
    bool exited = false;  ///< ended by itself (not killed, not timed out)
    int status = -1;      ///< its exit status when it did
    bool timedOut = false;
    std::string out;  ///< stdout and stderr, interleaved
  };

  /// Starts `tile-legion args...` with `env` added ("NAME=value"); output goes to `log`.
  GameRun(const std::vector<std::string>& args, const std::filesystem::path& log,
          const std::vector<std::string>& env = {})
      : _log(log) {
    std::vector<std::string> argv{TL_GAME_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (std::string& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    std::vector<std::string> envStrings(env);
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    std::vector<char*> cenv;
    for (std::string& e : envStrings) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&_pid, argv[0].c_str(), &actions, nullptr, cargs.data(), cenv.data()) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~GameRun() {
    if (_pid > 0 && !_reaped) {
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  bool started() const { return _pid > 0; }
  std::string Output() const {
    std::ifstream in(_log);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  /// Waits until the output holds `text` (true) or `seconds` pass or the game ends (false).
  bool WaitForOutput(const std::string& text, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (Output().find(text) != std::string::npos) return true;
      int status = 0;
      if (waitpid(_pid, &status, WNOHANG) == _pid) {
        _reaped = true;
        _status = status;
        return Output().find(text) != std::string::npos;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  void Signal(int signal) const {
    if (_pid > 0 && !_reaped) kill(_pid, signal);
  }
  /// Waits for the end (killing the game after `seconds`).
  Result Wait(double seconds) {
    Result r;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!_reaped && std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(_pid, &status, WNOHANG) == _pid) {
        _reaped = true;
        _status = status;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!_reaped) {
      r.timedOut = true;
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
      _reaped = true;
    } else if (WIFEXITED(_status)) {
      r.exited = true;
      r.status = WEXITSTATUS(_status);
    }
    r.out = Output();
    return r;
  }
  /// Runs to the end in one go.
  static Result Run(const std::vector<std::string>& args, const std::filesystem::path& log, double seconds = 120,
                    const std::vector<std::string>& env = {}) {
    GameRun run(args, log, env);
    if (!run.started()) return {};
    return run.Wait(seconds);
  }

 private:
  std::filesystem::path _log;
  pid_t _pid = -1;
  bool _reaped = false;
  int _status = 0;
};

}  // namespace test_support
