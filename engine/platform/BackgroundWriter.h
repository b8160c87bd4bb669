// Durable file writes on a thread of their own, so that a frame never waits for the disk to
// flush (a save at a level's end cost a frame several milliseconds here, and can cost tens
// on a phone's flash). Writes keep the order they were asked in; a write still waiting is
// replaced by a newer one to the same path, since only the newest bytes matter. What came
// of each write is collected on the caller's thread. The browser build has no threads: it
// writes at once.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class BackgroundWriter {
 public:
  struct Outcome {
    std::string path;
    bool written = false;
    std::string error;  ///< why not, when not written
  };

  /// The process's writer; it finishes every write asked for before the process ends.
  static BackgroundWriter& Shared();

  BackgroundWriter() = default;
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;
  /// Finishes the writes asked for, then stops the thread.
  ~BackgroundWriter();

  /// Asks for `bytes` to replace `path` as WriteFileDurably does.
  void Write(std::string path, std::string bytes);
  /// Returns once every write asked for so far has been done (or has failed).
  void Flush();
  /// What came of the writes done since the last call, oldest first.
  std::vector<Outcome> TakeOutcomes();

 private:
  struct Job {
    std::string path;
    std::string bytes;
  };
  void Run();

  std::mutex _mutex;
  std::condition_variable _wake;  // a job came, or the writer must stop
  std::condition_variable _idle;  // the queue ran dry
  std::deque<Job> _jobs;
  std::vector<Outcome> _outcomes;
  bool _busy = false;  // a job is being written outside the lock
  bool _stop = false;
  std::thread _thread;
};

}  // namespace engine
