// What every harness shares: a contract check that stops the run with a message (libFuzzer
// then keeps the input as a crash), and a scratch directory for readers that take a path.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace fuzz {

/// Stops the run when a reader broke its contract; libFuzzer saves the input that did it.
#define FUZZ_CHECK(condition, ...)                                                   \
  do {                                                                               \
    if (!(condition)) {                                                              \
      std::fprintf(stderr, "contract broken at %s:%d: %s\n", __FILE__, __LINE__, #condition); \
      std::fprintf(stderr, __VA_ARGS__);                                             \
      std::fprintf(stderr, "\n");                                                    \
      std::abort();                                                                  \
    }                                                                                \
  } while (false)

/// A directory of this process's own under the temporary folder (tmpfs when there is one),
/// made on first use; readers that take a path read the input from a file in it.
inline const std::filesystem::path& ScratchDirectory() {
  static const std::filesystem::path dir = [] {
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::filesystem::path d = base / ("tl-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

/// Writes the input, byte for byte, to `path`.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// The file's bytes, or "" when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A reader's message must name the file first and stay short enough to show: an excerpt
/// of the offending value, never the whole input.
constexpr size_t kMaxMessageLength = 2048;
inline bool IsGoodMessage(const std::string& message, const std::string& file) {
  return message.rfind(file + ":", 0) == 0 && message.size() <= kMaxMessageLength + file.size();
}

}  // namespace fuzz
