// SIGTERM and SIGINT (Ctrl-C, `timeout`, a cancelled CI job) as a request to quit: the
// main loop ends as when the window is closed, saving on the way. A second signal ends the
// process at once, for a game that no longer answers.
#pragma once

namespace engine {

class QuitSignal {
 public:
  /// Catches SIGTERM and SIGINT from now on (before SDL starts, which then leaves them).
  static void Install();
  /// True once one of them has arrived.
  static bool Received();
  /// Forgets an arrival (tests).
  static void Reset();
};

}  // namespace engine
