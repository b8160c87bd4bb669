// Pausing has one owner: only it resumes, a second pause changes nothing, and the options
// window pauses only when nobody else has.
#include "tests/game/flow/FlowFixture.h"

namespace flow_test {
namespace {

TEST(PauseGameHelper, OnlyTheOwnerResumesAndEveryOtherCallIsIgnored) {
  const int a = 0, b = 0;
  struct Step {
    bool pause;
    const void* source;
    bool pausedAfter;
    const void* ownerAfter;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a resume while not paused does nothing", {{false, &a, false, nullptr}}},
      {"the owner pauses and resumes", {{true, &a, true, &a}, {false, &a, false, nullptr}}},
      {"a second pause keeps the first owner", {{true, &a, true, &a}, {true, &b, true, &a}, {false, &a, false, nullptr}}},
      {"a resume by anyone else is ignored", {{true, &a, true, &a}, {false, &b, true, &a}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PauseGameHelper::ForceUnpauseGame();
    engine::Engine engine;  // a clock for the time scale
    for (const Step& s : c.steps) {
      PauseGameHelper::PauseGame(s.pause, s.source);
      EXPECT_EQ(PauseGameHelper::IsPaused(), s.pausedAfter);
      EXPECT_EQ(PauseGameHelper::PauseSource(), s.ownerAfter);
      EXPECT_EQ(engine::Time::timeScale(), s.pausedAfter ? 0.0f : 1.0f);
    }
  }
  engine::Engine engine;
  PauseGameHelper::PauseGame(true, &b);
  PauseGameHelper::ForceUnpauseGame();
  EXPECT_FALSE(PauseGameHelper::IsPaused()) << "a forced resume ends anyone's pause";
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(FlowTest, TheOptionsPauseUntilTheyCloseAndLeaveAnotherOwnersPauseAlone) {
  controller->OpenOptions("test");
  Framework::Window* options = Window("OptionsWindow");
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(PauseGameHelper::IsPaused());
  EXPECT_EQ(PauseGameHelper::PauseSource(), controller);
  options->Close(Framework::WindowCloseMode::UserControlled, false);
  EXPECT_FALSE(PauseGameHelper::IsPaused());

  // Someone else pauses first: the options neither take the pause nor end it.
  const int ad = 0;
  PauseGameHelper::PauseGame(true, &ad);
  controller->OpenOptions("test");
  ASSERT_TRUE(options->IsOpen());
  EXPECT_EQ(PauseGameHelper::PauseSource(), &ad);
  options->Close(Framework::WindowCloseMode::UserControlled, false);
  EXPECT_TRUE(PauseGameHelper::IsPaused()) << "the first owner still holds the pause";
  EXPECT_EQ(PauseGameHelper::PauseSource(), &ad);
  PauseGameHelper::PauseGame(false, &ad);
  EXPECT_FALSE(PauseGameHelper::IsPaused());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  // Reopened and closed again, the controller's old handler does not linger.
  controller->OpenOptions("test");
  controller->OpenOptions("test");
  options->Close(Framework::WindowCloseMode::UserControlled, false);
  EXPECT_FALSE(PauseGameHelper::IsPaused());
  PauseGameHelper::PauseGame(true, &ad);
  options->Close(Framework::WindowCloseMode::UserControlled, false);
  EXPECT_TRUE(PauseGameHelper::IsPaused());
}

TEST_F(FlowTest, OptionsThatDoNotOpenPauseNothing) {
  directory->RegisterWindow("OptionsWindow", {.name = "NoWindowHere", .build = [](engine::GameObject&) {}});
  controller->OpenOptions("test");
  EXPECT_FALSE(PauseGameHelper::IsPaused());
}

TEST_F(FlowTest, TheBackButtonClosesTheOptionsAndResumes) {
  controller->OpenOptions("test");
  auto* back = engine::GameObject::Create("Back")->AddComponent<Framework::BackButtonBehaviour>();
  Frames(1);
  engine::Input::QueueKeyDown(engine::Key::Escape);
  Frames(1);
  EXPECT_FALSE(Window("OptionsWindow")->IsOpen());
  EXPECT_FALSE(PauseGameHelper::IsPaused());
  engine::DestroyImmediate(back->gameObject());
}

}  // namespace
}  // namespace flow_test
