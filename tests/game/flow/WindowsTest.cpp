// The game's windows: what each needs to open, what it shows, and what its controls call.
#include "engine/platform/PlayerPrefs.h"
#include "framework/analytics/AnalyticsLog.h"
#include "game/flow/SoundSwitches.h"
#include "game/levels/SaveManager.h"
#include "tests/game/flow/FlowFixture.h"

namespace flow_test {
namespace {

using Framework::ParameterContainer;
using Framework::WindowOpenMode;

TEST_F(FlowTest, AWindowMissingARequiredKeyRefusesToOpen) {
  const ParameterContainer::BoolCallback ignore = [](bool) {};
  struct Case {
    const char* window;
    const char* parent;
    std::vector<std::string> keys;
    bool opens;
  };
  // The keys must match the window's spelling exactly, including the plural in the last one.
  const std::vector<std::string> all = {"SoundState", "MusicState", "SoundChangedCallback", "MusicChangedCallbacks"};
  std::vector<Case> cases = {{"WinScreen", "Gameplay", {}, false},
                             {"WinScreen", "Gameplay", {"ButtonCallback"}, true},
                             {"OptionsWindow", "MainMenu", all, true}};
  // Adds four cases, each with three of the four keys, so a refusal can be put down to the single
  // key left out.
  for (const std::string& missing : all) {
    std::vector<std::string> keys;
    for (const std::string& k : all) {
      if (k != missing) keys.push_back(k);
    }
    cases.push_back({"OptionsWindow", "MainMenu", keys, false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window << " with " << c.keys.size() << " keys");
    ParameterContainer p;
    for (const std::string& k : c.keys) {
      // The exact name is tested first because it also contains "Callback"; the next branch would
      // register it as a callback taking a bool. Keys without that word are the two states and get
      // a plain true.
      if (k == "ButtonCallback") p.Register(k, ParameterContainer::Callback([] {}));
      else if (k.find("Callback") != std::string::npos) p.Register(k, ignore);
      else p.Register(k, true);
    }
    Framework::Window* w = GameWindowDirectory::Open(c.window, c.parent, WindowOpenMode::Overlay, &p);
    EXPECT_EQ(w != nullptr, c.opens);
    // A refused opening returns null, yet the window object has been made by then. It must be
    // found closed and inactive, not half open.
    Framework::Window* made = Window(c.window);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->IsOpen(), c.opens);
    EXPECT_EQ(made->gameObject()->activeSelf(), c.opens);
    // The options window is open after the case with all keys, and the next case expects the same
    // window to be closed.
    Framework::WindowManager::CloseAllWindows();
  }
}

TEST_F(FlowTest, TheEndGameWindowShowsTheRewardOnlyAfterAWinAndHoldsOneButtonHandler) {
  // The level carries a reward of 0, which tells "a level that pays nothing" apart from "no
  // level", tested further down with a null pointer.
  GameLevelInfo free("free", kNoScene, 0);
  int clicks = 0;
  Framework::Window* w = GameWindowDirectory::OpenEndGameWindow(true, &free, [&] { ++clicks; });
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowId(), "WinScreen");
  EXPECT_EQ(w->transform()->parent(), Framework::UINode::Find("Gameplay")->transform());
  EXPECT_TRUE(parts.rewardsParent->activeSelf());
  EXPECT_EQ(parts.rewardsLabel->text(), "+0") << "a reward of 0 is still shown";
  EXPECT_TRUE(Framework::WindowManager::windowStack().empty()) << "end-game windows are not stacked";

  // Disabled and enabled again (a reused window): still one handler.
  w->gameObject()->SetActive(false);
  w->gameObject()->SetActive(true);
  parts.endGameButton->Press();
  EXPECT_EQ(clicks, 1);
  w->gameObject()->SetActive(false);
  parts.endGameButton->Press();
  EXPECT_EQ(clicks, 1) << "a hidden window's button calls nothing";

  // The same window object is opened again with another handler. The press adds 10 to the 1 click
  // counted so far, giving 11; had the first handler stayed, the result would be 12.
  Framework::Window* again = GameWindowDirectory::OpenEndGameWindow(true, nullptr, [&] { clicks += 10; });
  ASSERT_EQ(again, w);
  EXPECT_FALSE(parts.rewardsParent->activeSelf()) << "no level, no reward";
  parts.endGameButton->Press();
  EXPECT_EQ(clicks, 11);
}

TEST_F(FlowTest, TheOptionsShowTheGivenStatesAndATogglePlaysTellsAndReportsOnce) {
  std::vector<bool> sound, music;
  // The address of a local serves as a distinct non-null pointer. It is not a real clip and must
  // not be dereferenced.
  const engine::AudioClip* click = reinterpret_cast<const engine::AudioClip*>(&sound);  // only compared
  Framework::Window* w = GameWindowDirectory::OpenOptionsWindow(
      false, true, [&](bool on) { sound.push_back(on); }, [&](bool on) { music.push_back(on); });
  ASSERT_NE(w, nullptr);
  // Set after opening but before the first toggle, which is when the sound is expected. The cast
  // relies on the directory building an OptionsWindow for this id.
  static_cast<OptionsWindow*>(w)->m_toggleClickedSound = click;
  EXPECT_EQ(Framework::WindowManager::topOfStack(), w) << "the back button may close it";
  EXPECT_FALSE(parts.soundOn->activeSelf());
  EXPECT_TRUE(parts.soundOff->activeSelf());
  EXPECT_TRUE(parts.musicOn->activeSelf());
  EXPECT_FALSE(parts.musicOff->activeSelf());
  // Showing the initial states must not count as a change: no callback, no click sound.
  EXPECT_TRUE(sound.empty());
  EXPECT_TRUE(music.empty());
  EXPECT_TRUE(buttonSounds.empty());

  parts.soundToggle->SetIsOn(true);
  EXPECT_EQ(sound, std::vector<bool>{true});
  EXPECT_TRUE(music.empty());
  EXPECT_EQ(buttonSounds, std::vector<const engine::AudioClip*>{click});
  EXPECT_TRUE(parts.soundOn->activeSelf());
  EXPECT_FALSE(parts.soundOff->activeSelf());
  // A reference to the live log, so the size checked after the second toggle includes the new
  // event without fetching the list again.
  const auto& events = Framework::AnalyticsLog::events();
  // Stops the test here if the event is absent, since the lines below index into the list.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Field("button"), "SoundToggle");
  EXPECT_EQ(events[0].Field("window"), "OptionsWindow");
  EXPECT_EQ(events[0].Field("object"), "Sound");

  parts.musicToggle->SetIsOn(false);
  EXPECT_EQ(music, std::vector<bool>{false});
  EXPECT_EQ(sound.size(), 1u);
  EXPECT_TRUE(parts.musicOff->activeSelf());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].Field("button"), "MusicToggle");
}

// Sound is the save record's switch, music a stored preference: the window shows them, its
// toggles write them at once, and both outlive the process.
TEST_F(FlowTest, TheOptionsSwitchTheSavedSoundAndTheStoredMusic) {
  // The two switches start with opposite values and are both flipped later, so a window that mixed
  // them up would fail at either point.
  Tarnkit::SaveManager::saveContainer.settings.isSoundsOn = false;
  engine::PlayerPrefs::SetInt(SoundSwitches::kMusicOnKey, 1);
  std::vector<bool> music;
  // The event is static and outlives this test, while the handler holds a reference to a local
  // vector. It has to be removed before the test returns, with the same key it was added under.
  SoundSwitches::musicChanged.Add(this, [&](bool on) { music.push_back(on); });
  controller->OpenOptions("test");
  EXPECT_FALSE(parts.soundToggle->isOn());
  EXPECT_TRUE(parts.musicToggle->isOn());

  parts.soundToggle->SetIsOn(true);
  parts.musicToggle->SetIsOn(false);
  EXPECT_TRUE(Tarnkit::SaveManager::saveContainer.settings.isSoundsOn);
  EXPECT_EQ(music, std::vector<bool>{false}) << "a music player hears it at once";
  SoundSwitches::musicChanged.Remove(this);
  Window("OptionsWindow")->Close(Framework::WindowCloseMode::UserControlled, false);

  // What a new process reads.
  const std::optional<Tarnkit::SaveContainer> read = Tarnkit::SaveContainer::Load(Tarnkit::SaveManager::SavePath());
  // Loaded from disk into a separate container, so the value cannot come from the record in
  // memory.
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->settings.isSoundsOn);
  engine::PlayerPrefs::Reload();
  // The fallback is 1, so reading 0 proves that the switch was really stored; a missing key would
  // give 1.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SoundSwitches::kMusicOnKey, 1), 0);
  controller->OpenOptions("test");
  EXPECT_TRUE(parts.soundToggle->isOn()) << "reopened with the switches as they are";
  EXPECT_FALSE(parts.musicToggle->isOn());
  EXPECT_TRUE(parts.musicOff->activeSelf());
}

TEST_F(FlowTest, TheShopOpensItsGalleryWithItAndClosesItWithIt) {
  Framework::Window* w = GameWindowDirectory::OpenShopWindow();
  ASSERT_NE(w, nullptr);
  // The gallery belongs to the window's own fields, and the test never opens or closes it
  // directly: both changes must follow from the window.
  Framework::UIGallery* gallery = static_cast<ShopWindow*>(w)->m_uiGallery.get();
  EXPECT_TRUE(gallery->isOpen());
  EXPECT_EQ(gallery->itemViews().size(), 2u);
  w->Close(Framework::WindowCloseMode::UserControlled, false);
  EXPECT_FALSE(gallery->isOpen());
}

}  // namespace
}  // namespace flow_test
