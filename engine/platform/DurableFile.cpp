#include "engine/platform/DurableFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Writes all of `data` to `fd`, through interruptions and short writes.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteFileDurably(const std::string& path, const std::string& bytes, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const std::string temp = target.string() + ".tmp";
  std::error_code ignored;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "cannot open '" + temp + "' for writing: " + std::strerror(errno));
  // The bytes reach the disk before the name does: a power cut after the rename must find
  // the whole new file, not an empty one (file systems may reorder the two).
  const bool written = WriteAll(fd, bytes);
  const int writeErrno = errno;
  const bool synced = written && ::fsync(fd) == 0;
  const int syncErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !synced || !closed) {
    fs::remove(temp, ignored);
    const char* why = std::strerror(!written ? writeErrno : !synced ? syncErrno : errno);
    return Fail(error, "cannot write '" + temp + "': " + why);
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ignored);
    return Fail(error, "cannot replace '" + target.string() + "': " + ec.message());
  }
  // The rename itself lasts once the directory is flushed.
  const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int dirFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return Fail(error, "cannot open '" + parent.string() + "' to flush it: " + std::strerror(errno));
  const bool dirSynced = ::fsync(dirFd) == 0 || errno == EINVAL || errno == ENOTSUP;  // some file systems cannot
  const int dirErrno = errno;
  ::close(dirFd);
  if (!dirSynced) return Fail(error, "cannot flush '" + parent.string() + "': " + std::strerror(dirErrno));
  return true;
}

}  // namespace engine
