// The window turns SDL events into the engine's input: pixels with y up, first pointer only.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"

using namespace engine;

namespace {

// Tests push events into SDL's queue, PumpEvents passes them to Input, and Latch makes them
// readable as the state of a frame. Input is static, so it is reset around each test.
struct WindowTest : ::testing::Test {
  std::unique_ptr<Window> window;
  void SetUp() override {
    WindowOptions o;
    o.offscreen = true;
    o.width = 80;
    o.height = 120;
    std::string why;
    window = Window::Open(o, &why);
    // Skipping in SetUp keeps the test body from running, so the tests use window without a null
    // check.
    if (!window) GTEST_SKIP() << "no offscreen window: " << why;
    Input::Reset();
  }
  void TearDown() override { Input::Reset(); }
  static void PushButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    // Zeroed first, so fields not set here hold no leftovers. SDL copies the event into its queue,
    // so a local one is enough.
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    SDL_PushEvent(&e);
  }
  static void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
};

TEST_F(WindowTest, OpeningSetsTheScreenToTheDrawableSize) {
  EXPECT_EQ(Screen::width(), window->drawableSize().x);
  EXPECT_EQ(Screen::height(), window->drawableSize().y);
  EXPECT_GT(Screen::width(), 0);
  EXPECT_FALSE(window->glVersion().empty());
}

TEST_F(WindowTest, LeftMouseDrivesThePointerInPixelsWithYUp) {
  // SDL counts y from the top and Input from the bottom: with a drawable 120 pixels high, y 5
  // becomes 115.
  const int h = window->drawableSize().y;
  PushButton(SDL_MOUSEBUTTONDOWN, 10, 5);
  PushButton(SDL_MOUSEBUTTONDOWN, 40, 40, SDL_BUTTON_RIGHT);  // not the primary pointer
  PushButton(SDL_MOUSEBUTTONUP, 60, 60, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // a touch's mouse copy
  EXPECT_TRUE(window->PumpEvents());
  Input::Latch();
  EXPECT_TRUE(Input::GetPointerDown());
  // Still held: had the touch's copy of a button release been taken for the mouse, the pointer
  // would be up here.
  EXPECT_TRUE(Input::GetPointer());
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(10.0f, static_cast<float>(h - 5)));
  PushButton(SDL_MOUSEBUTTONUP, 12, 7);
  window->PumpEvents();
  Input::Latch();
  EXPECT_TRUE(Input::GetPointerUp());
  EXPECT_FALSE(Input::GetPointer());
}

TEST_F(WindowTest, FirstTouchIsThePointerAndLaterFingersAreIgnored) {
  const glm::ivec2 d = window->drawableSize();
  // SDL gives finger positions as fractions of the window with y down, so (0.25, 0.25) must arrive
  // as a quarter of the width and three quarters of the height.
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  };
  finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
  finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
  // Finger 8 goes down and up while finger 7 stays, so neither its position nor its lift may reach
  // the pointer.
  finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
  window->PumpEvents();
  Input::Latch();
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_FALSE(Input::GetPointerUp()) << "the second finger's lift is not the pointer's";
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(0.25f * static_cast<float>(d.x), 0.75f * static_cast<float>(d.y)));
  finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  window->PumpEvents();
  Input::Latch();
  EXPECT_TRUE(Input::GetPointerUp());
}

TEST_F(WindowTest, EscapeIsTheBackKeyAndQuitEndsTheLoop) {
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  PushKey(SDL_KEYDOWN, SDLK_F13);  // keys the game has no use for are dropped
  EXPECT_TRUE(window->PumpEvents());
  Input::Latch();
  EXPECT_TRUE(Input::backPressed());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window->PumpEvents());
  EXPECT_TRUE(window->quitRequested());
  // No new event was pushed; the quit is remembered from the call before.
  EXPECT_FALSE(window->PumpEvents()) << "stays closed";
}

TEST_F(WindowTest, FocusMinimisingAndTheBackgroundAreToldToTheApplicationAndTerminatingQuits) {
  std::vector<ApplicationEvent> told;
  // Only the address matters: it identifies the listener for Remove.
  const int key = 0;
  Application::events().Add(&key, [&](ApplicationEvent e) { told.push_back(e); });
  auto windowEvent = [](SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    SDL_PushEvent(&e);
  };
  auto appEvent = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  };
  // All five are handled in one PumpEvents call and must be told in the order they were pushed,
  // with only the regained focus left out.
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // nothing to keep
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  appEvent(SDL_APP_WILLENTERBACKGROUND);
  appEvent(SDL_APP_DIDENTERBACKGROUND);
  EXPECT_TRUE(window->PumpEvents());
  EXPECT_EQ(told, (std::vector<ApplicationEvent>{ApplicationEvent::FocusLost, ApplicationEvent::Minimized,
                                                 ApplicationEvent::WillEnterBackground,
                                                 ApplicationEvent::DidEnterBackground}));
  appEvent(SDL_APP_TERMINATING);
  EXPECT_FALSE(window->PumpEvents()) << "the system ends the app: the loop ends and the game saves";
  // The listener refers to the local vector, and the event list outlives this test, so it must be
  // removed before returning.
  Application::events().Remove(&key);
}

}  // namespace
