#include "engine/platform/QuitSignal.h"

#include <csignal>

namespace engine {

namespace {

volatile std::sig_atomic_t g_received = 0;

extern "C" void OnQuitSignal(int) { g_received = 1; }

}  // namespace

void QuitSignal::Install() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // The handler is used once: the next signal gets the default, which ends the process.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool QuitSignal::Received() { return g_received != 0; }

void QuitSignal::Reset() { g_received = 0; }

}  // namespace engine
