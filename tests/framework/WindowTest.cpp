// Windows: the directory opens them by id under a parent node, Single closes the others,
// Overlay stacks; a window without its required parameter stays shut; close-all closes all.
#include "engine/core/ObjectTemplate.h"
#include "framework/ui/UINode.h"
#include "framework/windows/ParameterContainer.h"
#include "framework/windows/Window.h"
#include "framework/windows/WindowDirectory.h"
#include "framework/windows/WindowManager.h"
#include "tests/framework/FrameworkFixture.h"

namespace Framework::test {
namespace {

using Lines = std::vector<std::string>;

// An end-game style window: needs a button callback, takes an optional reward.
class CallbackWindow : public Window {
 public:
  // Returning false refuses the opening. The base class is initialized first in either case, and
  // lastError is written only on failure, so a caller that checks it repeatedly has to clear it in
  // between.
  bool Initialize(WindowOpenMode mode, const ParameterContainer& parameters, bool refreshed) override {
    Window::Initialize(mode, parameters, refreshed);
    std::string error;
    if (!parameters.TryGet("ButtonCallback", buttonCallback, &error)) {
      lastError = error;
      return false;
    }
    // Assigned on each successful opening, so a reward from an earlier one does not linger. A
    // missing key, or one of another type, leaves it empty and is no reason to refuse.
    reward = parameters.Get<int>("CoinsReward");
    return true;
  }
  void OnEnable() override { ++enables; }
  ParameterContainer::Callback buttonCallback;
  std::optional<int> reward;
  std::string lastError;
  int enables = 0;
};

// Its close animation lasts three frames, long enough for a test to look at the window between the
// start of the close and its end.
class AnimatedWindow : public Window {
 public:
  int animationFrames = 0;
  bool animationEnded = false;

 protected:
  // Waits for the next frame three times and sets animationEnded only after the last wait, so the
  // flag tells a finished animation from one cut short.
  engine::Routine CloseAnimation() override {
    for (int i = 0; i < 3; ++i) {
      ++animationFrames;
      co_await engine::NextFrame{};
    }
    animationEnded = true;
  }
};

// Makes a template whose only component is the window class W. The template name differs from the
// id it is registered under, so look-ups by id cannot succeed through the object name.
template <class W>
engine::ObjectTemplate WindowTemplate(const std::string& name) {
  engine::ObjectTemplate t{.name = name};
  t.build = [](engine::GameObject& root) { root.AddComponent<W>(); };
  return t;
}

// Provides two parent nodes, Gameplay and MainMenu, and a directory with five registered ids, of
// which Broken can never yield a window.
class WindowTest : public FrameworkTest {
 protected:
  WindowTest() {
    gameplay = engine::GameObject::Create("Gameplay")->AddComponent<UINode>("Gameplay");
    mainMenu = engine::GameObject::Create("MainMenu")->AddComponent<UINode>("MainMenu");
    directory = engine::GameObject::Create("Windows")->AddComponent<WindowDirectory>();
    directory->RegisterWindow("WinScreen", WindowTemplate<CallbackWindow>("WinScreenTemplate"));
    directory->RegisterWindow("OptionsWindow", WindowTemplate<Window>("OptionsTemplate"));
    directory->RegisterWindow("ShopWindow", WindowTemplate<Window>("ShopTemplate"));
    directory->RegisterWindow("Fading", WindowTemplate<AnimatedWindow>("FadingTemplate"));
    // No build function is set, so the template has nothing that would add a Window.
    engine::ObjectTemplate bare{.name = "NotAWindow"};
    directory->RegisterWindow("Broken", bare);
  }
  // Turns window pointers into ids in the same order, so that the tests can compare both which
  // windows are open and in what order.
  static std::vector<std::string> Ids(const std::vector<Window*>& windows) {
    std::vector<std::string> out;
    for (Window* w : windows) out.push_back(w->windowId());
    return out;
  }
  // Opens without parameters, so it suits windows that need none. WinScreen would refuse. The
  // result is null when the opening fails.
  Window* OpenOverlay(const std::string& id, bool stack = false) {
    return WindowDirectory::Open(id, "MainMenu", WindowOpenMode::Overlay, nullptr, {.addToStack = stack});
  }

  UINode* gameplay = nullptr;
  UINode* mainMenu = nullptr;
  WindowDirectory* directory = nullptr;
};

// Checks the refusal from all sides: Open returns null, the instance is not open, its object is
// inactive and the manager does not list it.
TEST_F(WindowTest, AWindowWithoutItsRequiredParameterRefusesAndStaysClosed) {
  struct Case {
    const char* what;
    std::function<void(ParameterContainer&)> fill;
    bool opens;
    std::string error;
  };
  int clicks = 0;
  const std::vector<Case> cases = {
      {"the callback given", [&](ParameterContainer& p) { p.Register("ButtonCallback", [&] { ++clicks; }); }, true, ""},
      {"the callback missing, only the optional reward", [](ParameterContainer& p) { p.Register("CoinsReward", 5); },
       false, "missing parameter 'ButtonCallback'"},
      {"the key holding another type", [](ParameterContainer& p) { p.Register("ButtonCallback", true); }, false,
       "parameter 'ButtonCallback' holds bool, not callback"},
      {"a bool callback is not a callback", [](ParameterContainer& p) { p.Register("ButtonCallback", [](bool) {}); },
       false, "parameter 'ButtonCallback' holds bool callback, not callback"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one window instance, so it is closed first; otherwise an earlier success
    // could pass for this case's result.
    WindowManager::CloseAllWindows();
    ParameterContainer parameters;
    c.fill(parameters);
    Window* opened = WindowDirectory::Open("WinScreen", "Gameplay", WindowOpenMode::Single, &parameters);
    // The directory finds the instance even after a refusal, when Open itself returned null. The
    // cast holds because this id's template adds a CallbackWindow.
    auto* instance = static_cast<CallbackWindow*>(directory->FindWindow("WinScreen"));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(opened != nullptr, c.opens);
    EXPECT_EQ(instance->IsOpen(), c.opens);
    EXPECT_EQ(instance->gameObject()->activeSelf(), c.opens);
    EXPECT_EQ(Ids(WindowManager::openWindows()), c.opens ? Lines{"WinScreen"} : Lines{});
    EXPECT_EQ(instance->lastError, c.error);
    // A later success would not clear the text by itself.
    instance->lastError.clear();
  }
  // The successful case handed its callback over: invoking it reaches the opener.
  auto* win = static_cast<CallbackWindow*>(directory->FindWindow("WinScreen"));
  ParameterContainer parameters;
  parameters.Register("ButtonCallback", [&] { ++clicks; });
  // A reward of 0 must come back as a set value of 0, distinct from no reward at all.
  parameters.Register("CoinsReward", 0);
  ASSERT_EQ(WindowDirectory::Open("WinScreen", "Gameplay", WindowOpenMode::Single, &parameters), win);
  win->buttonCallback();
  // The callback from the first case was stored but not invoked, so this is the only click.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(win->reward, std::optional<int>(0));
  EXPECT_EQ(win->transform()->parent(), gameplay->transform());
}

TEST_F(WindowTest, SingleClosesTheOthersFirstOverlayOpensOnTop) {
  std::vector<std::pair<std::string, WindowCloseMode>> closed;
  auto watch = [&](Window* w) {
    ASSERT_NE(w, nullptr);
    // The window serves as the key of its own subscription. The handler reads the close mode from
    // the window, so it must already be set when the event is raised.
    w->Closed.Add(w, [&closed](Window& x) { closed.emplace_back(x.windowId(), x.lastCloseMode()); });
  };
  watch(OpenOverlay("OptionsWindow"));
  watch(OpenOverlay("ShopWindow"));
  EXPECT_EQ(Ids(WindowManager::openWindows()), (Lines{"OptionsWindow", "ShopWindow"}));
  EXPECT_TRUE(closed.empty());

  ParameterContainer parameters;
  parameters.Register("ButtonCallback", [] {});
  // WinScreen needs its callback even here, or it would refuse and the test would have no Single
  // window to look at.
  Window* win = WindowDirectory::Open("WinScreen", "Gameplay", WindowOpenMode::Single, &parameters);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(Ids(WindowManager::openWindows()), (Lines{"WinScreen"}));
  EXPECT_EQ(closed, (std::vector<std::pair<std::string, WindowCloseMode>>{
                        {"ShopWindow", WindowCloseMode::NonUserControlled},
                        {"OptionsWindow", WindowCloseMode::NonUserControlled}}))
      << "the last opened closes first";
  EXPECT_FALSE(directory->FindWindow("ShopWindow")->gameObject()->activeSelf());

  // Overlay leaves WinScreen open and adds ShopWindow after it; the earlier close does not keep it
  // from opening again.
  OpenOverlay("ShopWindow");
  EXPECT_EQ(Ids(WindowManager::openWindows()), (Lines{"WinScreen", "ShopWindow"}));
}

TEST_F(WindowTest, CloseAllClosesEveryWindowOnceAndEmptiesTheStack) {
  int closedEvents = 0;
  for (const char* id : {"OptionsWindow", "ShopWindow"}) {
    // The id is a plain char pointer, so it is wrapped in a std::string to compare the text and
    // not the address. Only OptionsWindow goes onto the stack.
    Window* w = OpenOverlay(id, std::string(id) == "OptionsWindow");
    ASSERT_NE(w, nullptr);
    w->Closed.Add([&](Window&) { ++closedEvents; });
  }
  EXPECT_EQ(Ids(WindowManager::windowStack()), (Lines{"OptionsWindow"})) << "only windows opened onto the stack";
  WindowManager::CloseAllWindows();
  EXPECT_EQ(closedEvents, 2);
  EXPECT_TRUE(WindowManager::openWindows().empty());
  EXPECT_TRUE(WindowManager::windowStack().empty());
  EXPECT_EQ(WindowManager::topOfStack(), nullptr);
  // With nothing open, neither this call nor a direct Close on a closed window may raise the event
  // again, so the count stays at 2.
  WindowManager::CloseAllWindows();
  directory->FindWindow("ShopWindow")->Close(WindowCloseMode::UserControlled, false);
  EXPECT_EQ(closedEvents, 2) << "closing a closed window raises nothing";
}

// The handler changes both collections in use at that moment: the event's own subscriptions and
// the list of open windows that CloseAllWindows is working through. ShopWindow, opened during the
// close, must stay open.
TEST_F(WindowTest, AClosedHandlerThatUnsubscribesItselfAndOpensAnotherWindowIsSafe) {
  Window* options = OpenOverlay("OptionsWindow");
  int calls = 0;
  options->Closed.Add(&calls, [&](Window& w) {
    ++calls;
    // The next line still uses the captured this, so the event has to keep a running handler alive
    // after its removal.
    w.Closed.Remove(&calls);
    OpenOverlay("ShopWindow");
  });
  WindowManager::CloseAllWindows();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Ids(WindowManager::openWindows()), (Lines{"ShopWindow"}));
  // Opened and closed once more to show that the removal lasted: the count stays at 1.
  OpenOverlay("OptionsWindow");
  options->Close(WindowCloseMode::UserControlled, false);
  EXPECT_EQ(calls, 1);
}

TEST_F(WindowTest, AReopenedWindowIsTheSameInstanceRefreshedAndEnabledOnceMore) {
  ParameterContainer parameters;
  parameters.Register("ButtonCallback", [] {});
  auto* first = static_cast<CallbackWindow*>(
      WindowDirectory::Open("WinScreen", "Gameplay", WindowOpenMode::Single, &parameters));
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->refreshed());
  WindowManager::CloseAllWindows();
  auto* second = static_cast<CallbackWindow*>(
      WindowDirectory::Open("WinScreen", "MainMenu", WindowOpenMode::Single, &parameters));
  EXPECT_EQ(second, first);
  EXPECT_TRUE(second->refreshed());
  // One enable per opening and no more, so neither creating the instance nor moving it under
  // another parent may add one.
  EXPECT_EQ(second->enables, 2);
  EXPECT_EQ(second->transform()->parent(), mainMenu->transform()) << "moved under the new parent";
}

// The sound depends on its own flag alone: with animations switched off globally it still plays
// once. The animation needs both its flag and the switch, so animate true with allowed false gives
// none.
TEST_F(WindowTest, OpeningSoundAndAnimationFollowTheFlagsAndTheGlobalSwitch) {
  struct Case {
    bool playSound, animate, allowed;
    int sounds;
    bool animated;
  };
  const Case cases[] = {
      {true, true, true, 1, true},    {true, true, false, 1, false}, {false, true, true, 0, true},
      {true, false, true, 1, false},  {false, false, false, 0, false},
  };
  int sounds = 0;
  // The sound hook is set on the class and not on one window, so it receives the window that is
  // opening.
  Window::SetOpeningSound([&](Window& w) {
    EXPECT_EQ(w.windowId(), "ShopWindow");
    ++sounds;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sound " << c.playSound << " animate " << c.animate << " allowed " << c.allowed);
    sounds = 0;
    Window::SetAnimationsAllowed(c.allowed);
    // From the second pass on ShopWindow is already open, and asking for it again must still apply
    // the new flags and play the sound.
    Window* w = WindowDirectory::Open("ShopWindow", "MainMenu", WindowOpenMode::Single, nullptr,
                                      {.playSound = c.playSound, .animate = c.animate});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(sounds, c.sounds);
    EXPECT_EQ(w->openedWithAnimation(), c.animated);
  }
}

// The close has two steps. At once IsOpen turns false and Closed is raised; the object stays
// active until the routine has run its three frames.
TEST_F(WindowTest, AnAnimatedCloseHidesTheWindowWhenItsAnimationEnds) {
  auto* w = static_cast<AnimatedWindow*>(OpenOverlay("Fading"));
  ASSERT_NE(w, nullptr);
  int closed = 0;
  w->Closed.Add([&](Window&) { ++closed; });
  w->Close(WindowCloseMode::UserControlled, true);
  EXPECT_FALSE(w->IsOpen());
  EXPECT_EQ(closed, 1) << "watchers hear of the close at once";
  EXPECT_TRUE(w->gameObject()->activeSelf()) << "still animating";
  Frames(3);
  EXPECT_TRUE(w->animationEnded);
  EXPECT_FALSE(w->gameObject()->activeSelf());

  // Without the global switch the window snaps shut.
  OpenOverlay("Fading");
  Window::SetAnimationsAllowed(false);
  // Animation is asked for, but the global switch overrules it, so the object is inactive without
  // a frame passing.
  w->Close(WindowCloseMode::UserControlled, true);
  EXPECT_FALSE(w->gameObject()->activeSelf());
}

// The three requests fail for different reasons: an unregistered id, a parent node that does not
// exist, and a template without a Window.
TEST_F(WindowTest, BadRequestsOpenNothing) {
  struct Case {
    const char* id;
    const char* parent;
  };
  for (const Case& c : {Case{"NoSuchWindow", "MainMenu"}, Case{"ShopWindow", "NoSuchNode"}, Case{"Broken", "MainMenu"}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(WindowDirectory::Open(c.id, c.parent, WindowOpenMode::Overlay), nullptr);
  }
  EXPECT_TRUE(WindowManager::openWindows().empty());
  EXPECT_EQ(engine.scene().Find("NotAWindow"), nullptr) << "a template without a Window leaves no object behind";
  // Open is static and finds its directory by itself, so once that is gone a request that is
  // otherwise valid returns null.
  engine::DestroyImmediate(directory->gameObject());
  EXPECT_EQ(WindowDirectory::Open("ShopWindow", "MainMenu", WindowOpenMode::Overlay), nullptr);
}

TEST_F(WindowTest, VerboseRunsPrintEveryWindowOpened) {
  Verbose::SetEnabled(true);
  OpenOverlay("OptionsWindow");
  OpenOverlay("ShopWindow");
  // The line is printed for windows that did open, so a refused one must not appear.
  WindowDirectory::Open("WinScreen", "Gameplay", WindowOpenMode::Single);  // refused: no callback
  EXPECT_EQ(printed, (Lines{"window: OptionsWindow", "window: ShopWindow"}));
}

}  // namespace
}  // namespace Framework::test
