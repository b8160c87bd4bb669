/*
 * Queues file writes under one mutex and hands them to a single thread, which the first queued
 * write starts. Run takes a job, writes it with the mutex released, then records its outcome.
 * Flush waits on the same queue, so TakeOutcomes called after it also returns the results of the
 * writes it waited for.
 */
#include "engine/platform/BackgroundWriter.h"

#include <utility>

#include "engine/platform/DurableFile.h"

namespace engine {

BackgroundWriter& BackgroundWriter::Shared() {
  static BackgroundWriter writer;
  return writer;
}

BackgroundWriter::~BackgroundWriter() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  if (_thread.joinable()) _thread.join();
}

void BackgroundWriter::Write(std::string path, std::string bytes) {
#ifdef __EMSCRIPTEN__
  std::string error;
  const bool written = WriteFileDurably(path, bytes, &error);
  std::lock_guard lock(_mutex);
  _outcomes.push_back({std::move(path), written, std::move(error)});
#else
  {
    std::lock_guard lock(_mutex);
    bool replaced = false;
    for (Job& waiting : _jobs) {
      // A replaced job keeps its place: with A and B waiting, a new A is still written before B. A
      // job already being written has left the queue, so its path is queued again.
      if (waiting.path != path) continue;
      waiting.bytes = std::move(bytes);
      replaced = true;
      break;
    }
    if (!replaced) _jobs.push_back({std::move(path), std::move(bytes)});
    if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
  }
  _wake.notify_one();
#endif
}

void BackgroundWriter::Flush() {
  std::unique_lock lock(_mutex);
  // An empty queue is not enough, as Run removes a job before writing it.
  _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

std::vector<BackgroundWriter::Outcome> BackgroundWriter::TakeOutcomes() {
  std::lock_guard lock(_mutex);
  return std::exchange(_outcomes, {});
}

void BackgroundWriter::Run() {
  std::unique_lock lock(_mutex);
  for (;;) {
    // Stopping still writes what is queued: a save asked for at quit must reach the disk.
    _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
    // Reached with no jobs only when stopping.
    if (_jobs.empty()) return;
    Job job = std::move(_jobs.front());
    _jobs.pop_front();
    _busy = true;
    // Callers can queue more work during the slow write.
    lock.unlock();
    std::string error;
    const bool written = WriteFileDurably(job.path, job.bytes, &error);
    lock.lock();
    _busy = false;
    _outcomes.push_back({std::move(job.path), written, std::move(error)});
    if (_jobs.empty()) _idle.notify_all();
  }
}

}  // namespace engine
