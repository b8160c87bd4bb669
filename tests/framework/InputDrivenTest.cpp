// The pieces that read the latched input: the back button and touch areas.
#include "framework/ui/BackButtonBehaviour.h"
#include "framework/ui/TouchArea.h"
#include "framework/windows/WindowDirectory.h"
#include "tests/framework/FrameworkFixture.h"

namespace Framework::test {
namespace {

using engine::Input;
using engine::Key;

// Feeds queued key and pointer events through engine ticks and checks what the back button and the
// touch areas make of them. Input only takes effect when a frame runs, so the helpers Press and
// Tap queue one event, tick, queue its release and tick again. The back button tests look at
// windows, callbacks and the target's active state afterwards, while the touch area tests compare
// a list of reported events. Touch listeners and the hit test are process-wide, so that fixture
// takes them down again.
class BackButtonTest : public FrameworkTest {
 protected:
  void Press() {
    Input::QueueKeyDown(Key::Escape);
    Frames(1);
    Input::QueueKeyUp(Key::Escape);
    Frames(1);
  }
};

TEST_F(BackButtonTest, APressClosesTheTopStackedWindowElseCallsBackElseTogglesTheTarget) {
  struct Case {
    const char* what;
    bool on;
    bool stackedWindow;
    bool callback;
    int expectedCalls;
    bool expectedTargetActive;
    bool expectedWindowOpen;
  };
  // The last column counts only where a window was stacked; the final two rows open none and leave
  // it unread.
  const Case cases[] = {
      {"switched off: nothing", false, true, true, 0, true, true},
      {"a stacked window takes the press first", true, true, true, 0, true, false},
      {"no window: the callback", true, false, true, 1, true, false},
      {"no window, no callback: the target toggles", true, false, false, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture's constructor runs once for the whole table, so each pass first removes the
    // objects and window state of the one before. That also destroys the behaviour whose callback
    // refers to the previous pass's calls.
    ClearScene();
    WindowManager::Reset();
    engine::GameObject* target = engine::GameObject::Create("Pause");
    auto* back = engine::GameObject::Create("Back")->AddComponent<BackButtonBehaviour>();
    back->target = target;
    int calls = 0;
    if (c.callback) back->onBack = [&] { ++calls; };
    engine::GameObject::Create("Menu")->AddComponent<UINode>("MainMenu");
    auto* dir = engine::GameObject::Create("Windows")->AddComponent<WindowDirectory>();
    engine::ObjectTemplate options{.name = "Options"};
    options.build = [](engine::GameObject& root) { root.AddComponent<Window>(); };
    dir->RegisterWindow("OptionsWindow", options);
    dir->RegisterWindow("ShopWindow", options);
    Window* shop = nullptr;
    if (c.stackedWindow) {
      WindowDirectory::Open("ShopWindow", "MainMenu", WindowOpenMode::Overlay, nullptr, {.addToStack = true});
      // Opened and stacked a second time while already open; one press must still close it.
      shop = WindowDirectory::Open("ShopWindow", "MainMenu", WindowOpenMode::Overlay, nullptr, {.addToStack = true});
      // The window opened last, yet the press has to pass over it and close the shop beneath,
      // since only the stack counts.
      WindowDirectory::Open("OptionsWindow", "MainMenu", WindowOpenMode::Overlay);  // open, not stacked
    }
    BackButtonBehaviour::SetBehaviourOn(c.on);
    Frames(1);
    Press();
    EXPECT_EQ(calls, c.expectedCalls);
    EXPECT_EQ(target->activeSelf(), c.expectedTargetActive);
    if (shop) {
      EXPECT_EQ(shop->IsOpen(), c.expectedWindowOpen);
      if (!c.expectedWindowOpen) {
        EXPECT_EQ(shop->lastCloseMode(), WindowCloseMode::UserControlled);
      }
      EXPECT_TRUE(dir->FindWindow("OptionsWindow")->IsOpen()) << "windows off the stack stay";
    }
  }
}

// Two behaviours share one target: if both acted on a press, the toggles would cancel out and the
// panel would seem never to change.
TEST_F(BackButtonTest, EachPressTogglesOnceHoweverManyListen) {
  engine::GameObject* target = engine::GameObject::Create("Panel");
  for (int i = 0; i < 2; ++i) {
    auto* back = engine::GameObject::Create("Back")->AddComponent<BackButtonBehaviour>();
    back->target = target;
  }
  Frames(1);
  std::vector<bool> seen;
  for (int i = 0; i < 3; ++i) {
    Press();
    seen.push_back(target->activeSelf());
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

class TouchAreaTest : public FrameworkTest {
 protected:
  TouchAreaTest() {
    area = engine::GameObject::Create("MenuTouchArea")->AddComponent<TouchArea>("MenuTouchArea");
    area->SetScreenRect(ScreenRect{{0, 0}, {100, 100}});
    TouchArea::events().Add(this, [this](UINode& node, TouchEventType type, const TouchEventData&) {
      // Indexed by the enum's value, so the names must stay in the order of TouchEventType.
      static const char* const kNames[] = {"down", "up", "click"};
      seen.push_back(node.id() + "." + kNames[static_cast<int>(type)]);
    });
    Frames(1);
  }
  ~TouchAreaTest() override {
    // The listener captures this fixture but sits in a static event list, so it has to go before
    // the fixture does.
    TouchArea::events().Remove(this);
    TouchArea::SetHitTest(nullptr);
  }
  // Press and release land in separate frames and may differ in position, which lets a test drag
  // off the area.
  void Tap(glm::vec2 down, glm::vec2 up) {
    Input::QueuePointerDown(down);
    Frames(1);
    Input::QueuePointerUp(up);
    Frames(1);
  }
  TouchArea* area = nullptr;
  std::vector<std::string> seen;
};

TEST_F(TouchAreaTest, PressesInsideAreReportedAndTheirReleaseClicksOnlyInside) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* what;
    glm::vec2 down, up;
    Lines expected;
  };
  // The rectangle is half open: x = 100 lies outside a width of 100. A release counts only after a
  // press inside, and adds a click only if it is inside too.
  const Case cases[] = {
      {"inside, released inside", {50, 50}, {60, 60}, {"MenuTouchArea.down", "MenuTouchArea.up", "MenuTouchArea.click"}},
      {"inside, released outside", {50, 50}, {150, 60}, {"MenuTouchArea.down", "MenuTouchArea.up"}},
      {"outside, released inside", {150, 50}, {50, 50}, {}},
      {"on the far edge (exclusive)", {100, 50}, {50, 50}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    Tap(c.down, c.up);
    EXPECT_EQ(seen, c.expected);
  }

  // The seam for the canvas UI: an installed hit test decides instead of the rect.
  TouchArea::SetHitTest([](const TouchArea&, glm::vec2 p) { return p.x > 500; });
  seen.clear();
  // Inside the rectangle but refused by the hit test, while the next tap is outside the rectangle
  // and accepted; only that one may leave its three lines.
  Tap({50, 50}, {50, 50});
  Tap({600, 50}, {600, 50});
  EXPECT_EQ(seen, (Lines{"MenuTouchArea.down", "MenuTouchArea.up", "MenuTouchArea.click"}));

  // A hidden area listens to nothing.
  area->gameObject()->SetActive(false);
  seen.clear();
  // The hit test still accepts this point, so the silence comes from the inactive object alone.
  Tap({600, 50}, {600, 50});
  EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace Framework::test
