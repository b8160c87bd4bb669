// SIGTERM and SIGINT become a quit request the main loop reads, not the end of the process.
#include "engine/platform/QuitSignal.h"

#include <csignal>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(QuitSignal, TermAndInterruptAreCaughtOnceAsAQuitRequest) {
  for (int signal : {SIGTERM, SIGINT}) {
    QuitSignal::Reset();
    QuitSignal::Install();
    EXPECT_FALSE(QuitSignal::Received());
    ASSERT_EQ(std::raise(signal), 0);
    EXPECT_TRUE(QuitSignal::Received()) << "signal " << signal << "; the process is still here";
  }
  QuitSignal::Reset();
  // The handler was used up: the next such signal would end the process.
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace engine
