// Routines started by name, as other code asks for them ("BouncyButtons").
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/RoutineRegistry.h"

namespace engine::test {
namespace {

class Buttons : public Behaviour {
 public:
  // The part before the wait runs inside StartCoroutine; the part after it runs in the next Tick.
  Routine Bounce() {
    log.push_back("bounce");
    co_await NextFrame{};
    log.push_back("bounce again");
  }
  // With times = 3, the start logs 0 and two Ticks log 1 and 2. The wait after the last line means
  // a third Tick is needed to leave the loop and finish.
  Routine BounceTimes(int times) {
    for (int i = 0; i < times; ++i) {
      log.push_back("bounce " + std::to_string(i));
      co_await NextFrame{};
    }
  }
  Routine Say(std::string word) {
    co_await NextFrame{};
    log.push_back(word);  // the argument was copied into the routine
  }
  std::vector<std::string> log;
};

class EndScreen : public Behaviour {
 public:
  // This routine never waits, so it is already finished when StartCoroutine returns. The co_return
  // is what makes the function a coroutine.
  Routine Bounce() {
    log.push_back("end screen bounce");
    co_return;
  }
  std::vector<std::string> log;
};

class NamedRoutines : public ::testing::Test {
 protected:
  // Registration does not go through an engine, so doing it once serves the new engine of each
  // test. BouncyButtons is registered for two classes, and the class of the behaviour that starts
  // it decides which one runs.
  static void SetUpTestSuite() {
    RoutineRegistry::Register("BouncyButtons", &Buttons::Bounce);
    RoutineRegistry::Register("BouncyButtons", &EndScreen::Bounce);
    RoutineRegistry::Register("BounceTimes", &Buttons::BounceTimes);
    RoutineRegistry::Register("Say", &Buttons::Say);
  }
  Engine engine;
};

TEST_F(NamedRoutines, StartByNameForTheOwnersClass) {
  auto* buttons = GameObject::Create("buttons")->AddComponent<Buttons>();
  auto* end = GameObject::Create("end")->AddComponent<EndScreen>();
  RoutineHandle h = buttons->StartCoroutine("BouncyButtons");
  EXPECT_TRUE(h.IsRunning());
  EXPECT_EQ(buttons->log, (std::vector<std::string>{"bounce"}));
  EXPECT_FALSE(end->StartCoroutine("BouncyButtons").IsRunning());
  EXPECT_EQ(end->log, (std::vector<std::string>{"end screen bounce"}));
  engine.Tick(0.01f);
  EXPECT_EQ(buttons->log, (std::vector<std::string>{"bounce", "bounce again"}));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(NamedRoutines, StartByNameWithOneArgument) {
  auto* buttons = GameObject::Create("buttons")->AddComponent<Buttons>();
  RoutineHandle h = buttons->StartCoroutine("BounceTimes", 3);
  // Three Ticks finish the routine; the fourth checks that nothing more is logged.
  for (int i = 0; i < 4; ++i) engine.Tick(0.01f);
  EXPECT_EQ(buttons->log, (std::vector<std::string>{"bounce 0", "bounce 1", "bounce 2"}));
  EXPECT_FALSE(h.IsRunning());
  {
    std::string word = "hello";
    // word is changed and then goes out of scope before the routine resumes, so only a copy made
    // at the start can still give "hello".
    buttons->StartCoroutine("Say", word);
    word = "changed";
  }
  engine.Tick(0.01f);
  EXPECT_EQ(buttons->log.back(), "hello");
}

struct MissCase {
  const char* what;
  // A function rather than a plain value, because each case passes a different argument type or
  // none.
  std::function<RoutineHandle(Behaviour&)> start;
};

TEST_F(NamedRoutines, AMissingNameClassOrArgumentTypeIsReportedAndStartsNothing) {
  auto* buttons = GameObject::Create("buttons")->AddComponent<Buttons>();
  auto* end = GameObject::Create("end")->AddComponent<EndScreen>();
  // The name and the argument type must both match: 2.5f is not converted to the int that
  // BounceTimes takes.
  const MissCase cases[] = {
      {"unknown name", [](Behaviour& b) { return b.StartCoroutine("NoSuchRoutine"); }},
      {"argument missing", [](Behaviour& b) { return b.StartCoroutine("BounceTimes"); }},
      {"argument not wanted", [](Behaviour& b) { return b.StartCoroutine("BouncyButtons", 2); }},
      {"argument of another type", [](Behaviour& b) { return b.StartCoroutine("BounceTimes", 2.5f); }},
  };
  for (const MissCase& c : cases) {
    SCOPED_TRACE(c.what);
    ::testing::internal::CaptureStderr();
    const RoutineHandle h = c.start(*buttons);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_NE(err.find("no routine"), std::string::npos) << err;
  }
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(end->StartCoroutine("Say", std::string("x")).IsRunning()) << "registered for another class";
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(buttons->log.empty());
  // Together with the empty log, this shows that no refused start ran a first step or left a
  // waiting routine behind.
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

}  // namespace
}  // namespace engine::test
