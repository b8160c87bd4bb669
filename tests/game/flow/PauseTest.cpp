// Pausing has one owner: only it resumes, a second pause changes nothing, and the options
// window pauses only when nobody else has.
#include "tests/game/flow/FlowFixture.h"

namespace flow_test {
namespace {

TEST(PauseGameHelper, OnlyTheOwnerResumesAndEveryOtherCallIsIgnored) {
  engine::Engine engine;  // a clock for the time scale, and the owners' scene
  const engine::GameObject* a = engine::GameObject::Create("a");
  const engine::GameObject* b = engine::GameObject::Create("b");
  struct Step {
    bool pause;
    const engine::Object* source;
    bool pausedAfter;
    const engine::Object* ownerAfter;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a resume while not paused does nothing", {{false, a, false, nullptr}}},
      {"the owner pauses and resumes", {{true, a, true, a}, {false, a, false, nullptr}}},
      {"a second pause keeps the first owner", {{true, a, true, a}, {true, b, true, a}, {false, a, false, nullptr}}},
      {"a resume by anyone else is ignored", {{true, a, true, a}, {false, b, true, a}}},
      {"a pause without an owner is ignored", {{true, nullptr, false, nullptr}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PauseGameHelper::ForceUnpauseGame();
    for (const Step& s : c.steps) {
      PauseGameHelper::PauseGame(s.pause, s.source);
      EXPECT_EQ(PauseGameHelper::IsPaused(), s.pausedAfter);
      EXPECT_EQ(PauseGameHelper::PauseSource(), s.ownerAfter);
      EXPECT_EQ(engine::Time::timeScale(), s.pausedAfter ? 0.0f : 1.0f);
    }
  }
  PauseGameHelper::PauseGame(true, b);
  PauseGameHelper::ForceUnpauseGame();
  EXPECT_FALSE(PauseGameHelper::IsPaused()) << "a forced resume ends anyone's pause";
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// An advert pauses and is destroyed without resuming; the allocator may well put the next
// object where it was. That object is not the owner.
TEST(PauseGameHelper, AnObjectMadeWhereTheOwnerWasIsNotTheOwner) {
  engine::Engine engine;
  PauseGameHelper::ForceUnpauseGame();
  engine::GameObject* advert = engine::GameObject::Create("Advert");
  const void* address = advert;
  PauseGameHelper::PauseGame(true, advert);
  engine::DestroyImmediate(advert);
  EXPECT_TRUE(PauseGameHelper::IsPaused());
  EXPECT_EQ(PauseGameHelper::PauseSource(), nullptr) << "the owner has gone";

  const engine::GameObject* next = engine::GameObject::Create("Advert");
  RecordProperty("sameAddress", next == address ? "yes" : "no");
  PauseGameHelper::PauseGame(false, next);
  EXPECT_TRUE(PauseGameHelper::IsPaused()) << "only the owner resumes, and it is gone";
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);

  // Nobody can end an ownerless pause but a new owner: the next pause takes it over.
  PauseGameHelper::PauseGame(true, next);
  EXPECT_EQ(PauseGameHelper::PauseSource(), next);
  PauseGameHelper::PauseGame(false, next);
  EXPECT_FALSE(PauseGameHelper::IsPaused());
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
  const engine::GameObject* ad = engine::GameObject::Create("Advert");
  PauseGameHelper::PauseGame(true, ad);
  controller->OpenOptions("test");
  ASSERT_TRUE(options->IsOpen());
  EXPECT_EQ(PauseGameHelper::PauseSource(), ad);
  options->Close(Framework::WindowCloseMode::UserControlled, false);
  EXPECT_TRUE(PauseGameHelper::IsPaused()) << "the first owner still holds the pause";
  EXPECT_EQ(PauseGameHelper::PauseSource(), ad);
  PauseGameHelper::PauseGame(false, ad);
  EXPECT_FALSE(PauseGameHelper::IsPaused());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  // Reopened and closed again, the controller's old handler does not linger.
  controller->OpenOptions("test");
  controller->OpenOptions("test");
  options->Close(Framework::WindowCloseMode::UserControlled, false);
  EXPECT_FALSE(PauseGameHelper::IsPaused());
  PauseGameHelper::PauseGame(true, ad);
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
