// The screen registry, the fades' ends, the start screen's pictures and the settings
// screen's switches, on the virtual clock.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/platform/Application.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/levels/SaveManager.h"
#include "game/screens/ScreenFade.h"
#include "game/screens/ScreenSettings.h"
#include "game/screens/ScreenUI.h"
#include "game/screens/StartScreen.h"
#include "game/screens/UIManager.h"
#include "game/shared/SaveContainer.h"
#include "tests/game/ui/UiFixture.h"
#include "tests/support/TempPath.h"

namespace {

using engine::GameObject;
using Tarnkit::ScreenUI;
using Tarnkit::UIManager;

// A screen object with its "Parent" child, made before the screen's creation step.
template <class T>
T* MakeScreen(const std::string& name) {
  engine::ObjectTemplate t;
  t.name = name;
  t.build = [name](GameObject& root) {
    GameObject* parent = GameObject::CreateWith<engine::RectTransform>("Parent", root.transform());
    parent->AddComponent<engine::RawImage>();
    // This name is the key by which the manager finds the screen.
    root.AddComponent<T>()->screenName = name;
  };
  return engine::InstantiateAs<T>(t);
}

// Every test gets a fresh manager, which the static calls of UIManager then reach. Tests that need
// the registry put their screens into it themselves; its first frame hides them and picks out the
// fade.
class ScreensTest : public ui_test::UiTest {
 protected:
  UIManager* manager = engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
};

TEST_F(ScreensTest, LookUpTakesTheFirstExactNameAndIgnoresUnknownOnes) {
  ScreenUI* first = MakeScreen<ScreenUI>("NotationScreen");
  // A deliberate duplicate: it must stay hidden while the first screen of that name is shown and
  // hidden.
  ScreenUI* second = MakeScreen<ScreenUI>("NotationScreen");
  ScreenUI* other = MakeScreen<ScreenUI>("Other");
  manager->screens = {first, second, other};
  Frames(1);  // the manager's first frame hides them all
  for (ScreenUI* s : {first, second, other}) EXPECT_FALSE(s->content()->activeSelf()) << s->screenName;

  // The steps build on each other, and each row gives the state of all three screens after it.
  // Showing "Other" leaves "NotationScreen" on, so screens do not replace one another.
  const struct {
    bool show;
    std::string name;
    bool first, second, other;
  } steps[] = {
      {true, "NotationScreen", true, false, false},
      {true, "notationscreen", true, false, false},  // exact case
      {true, "Unknown", true, false, false},
      {true, "Other", true, false, true},
      {false, "NotationScreen", false, false, true},
      {false, "Nothing", false, false, true},
  };
  for (const auto& s : steps) {
    UIManager::StaticShowScreen(s.show, s.name);
    EXPECT_EQ(first->content()->activeSelf(), s.first) << s.name;
    EXPECT_EQ(second->content()->activeSelf(), s.second) << s.name;
    EXPECT_EQ(other->content()->activeSelf(), s.other) << s.name;
  }
  // The same lookup through the instance methods, once to show and once to hide.
  manager->ShowScreen("Other");
  manager->HideScreen("Other");
  EXPECT_FALSE(other->content()->activeSelf());
}

TEST_F(ScreensTest, FirstFrameHidesTheFadeAndFindsIt) {
  auto* fade = MakeScreen<Tarnkit::ScreenFade>("Fade");
  manager->screens = {fade};
  // The content is visible until the manager's first frame, so the check after it proves that the
  // frame hid it.
  EXPECT_TRUE(fade->content()->activeSelf());
  Frames(1);
  EXPECT_FALSE(fade->content()->activeSelf());
  EXPECT_EQ(manager->fadeScreen.get(), fade);
}

TEST_F(ScreensTest, FadesEndOpaqueAndThenTransparentWhateverTheCurveAndAlpha) {
  auto* fade = MakeScreen<Tarnkit::ScreenFade>("Fade");
  // The curve passes 1 on its way to 1.6 and ends at 1.3, so neither its peak nor its last value
  // can be used as an alpha unclamped.
  fade->fadeCurve = engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.6f}, {1.0f, 1.3f}});  // rises above 1
  Frames(1);
  // With a scale of 0 a fade on the scaled clock would never move on.
  engine::Time::SetTimeScale(0.0f);  // fades run on the unscaled clock
  auto* behaviour = fade;
  // The alpha of 0.3 must be ignored: a fade out ends opaque, in the given colour.
  auto out = behaviour->StartCoroutine(fade->FadeOut(0.5f, {0.2f, 0.4f, 0.6f, 0.3f}));
  // 0.3 of 0.5 seconds is 0.6 of the way, just past the curve's key at 0.5.
  Seconds(0.3);
  EXPECT_FLOAT_EQ(fade->fadeImage->color().a, 1.0f) << "held at 1 while the curve is above";
  Seconds(0.3);
  EXPECT_FALSE(out.IsRunning());
  EXPECT_EQ(fade->fadeImage->color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  // The black stays up after the fade out; only the end of the fade in hides the content.
  EXPECT_TRUE(fade->content()->activeSelf());
  // Here the given alpha is 1, and the fade must still end at 0.
  auto in = behaviour->StartCoroutine(fade->FadeIn(0.5f, {0.0f, 0.0f, 0.0f, 1.0f}));
  Seconds(0.6);
  EXPECT_FALSE(in.IsRunning());
  EXPECT_EQ(fade->fadeImage->color(), glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_FALSE(fade->content()->activeSelf());
  // The time scale is set through a static call, so it goes back to 1 for what follows.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(ScreensTest, StartScreenShowsTheTitleTheChosenTutorialAndTheMessage) {
  using T = Tarnkit::eTutoOnScreen;
  // The message depends on disableText alone, whichever tutorial is chosen. VirtualStickTuto has
  // no picture among the three, so all of them stay off.
  const struct {
    T tuto;
    bool disableText;
    bool swerve, hold, slide, message;
  } cases[] = {
      {T::None, false, false, false, false, true},          {T::TapSwerve, false, true, false, false, true},
      {T::TapHold, true, false, true, false, false},        {T::TapSlide, false, false, false, true, true},
      {T::VirtualStickTuto, true, false, false, false, false},
  };
  for (const auto& c : cases) {
    // Both settings objects live for one pass of the loop and the screen points to them, so the
    // screen is destroyed at the end of the pass, before they go.
    Tarnkit::BuildSettings build;
    build.gameName = "Tile Legion";
    Tarnkit::GameSettings game;
    game.tutoOnStartScreen = c.tuto;
    game.disableTapToPlayText = c.disableText;
    auto* screen = MakePanel<Tarnkit::StartScreen>("Start", [&](Tarnkit::StartScreen& s, GameObject& root) {
      auto make = [&](const char* n) { return GameObject::CreateWith<engine::RectTransform>(n, root.transform()); };
      s.buildSettings = &build;
      s.gameSettings = &game;
      s.gameTitle = make("Title")->AddComponent<engine::Text>();
      s.tapToPlayMessage = make("Tap")->AddComponent<engine::Text>();
      s.tutoTapSwerve = make("Swerve");
      s.tutoTapHold = make("Hold");
      s.tutoTapSlide = make("Slide");
    });
    // The screen applies its settings by the end of the first frame.
    Frames(1);
    const int tuto = static_cast<int>(c.tuto);
    EXPECT_EQ(screen->gameTitle->text(), "Tile Legion");
    EXPECT_EQ(screen->tutoTapSwerve->activeSelf(), c.swerve) << tuto;
    EXPECT_EQ(screen->tutoTapHold->activeSelf(), c.hold) << tuto;
    EXPECT_EQ(screen->tutoTapSlide->activeSelf(), c.slide) << tuto;
    EXPECT_EQ(screen->tapToPlayMessage->gameObject()->activeSelf(), c.message) << tuto;
    engine::DestroyImmediate(screen->gameObject());
  }
}

// Adds a private save directory and a recorder for opened addresses, so the tests can check what a
// switch writes to disk and which page the rating button asks for.
class SettingsScreenTest : public ScreensTest {
 protected:
  SettingsScreenTest() {
    std::filesystem::remove_all(dir);
    engine::Application::SetDataDirectory(dir.string());
    Tarnkit::SaveManager::ResetStatics();
    // Records the address and reports success, so no real store or browser opens.
    engine::Application::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  ~SettingsScreenTest() override {
    // The opener captures this fixture and must be gone before the fixture is.
    engine::Application::SetUrlOpener(nullptr);
    Tarnkit::SaveManager::ResetStatics();
    engine::Application::SetDataDirectory("");
    std::filesystem::remove_all(dir);
    // The volume is shared by the whole process; a test that ends muted would otherwise pass that
    // on.
    engine::AudioListener::SetVolume(1.0f);
  }
  Tarnkit::ScreenSettings* MakeSettings() {
    return MakePanel<Tarnkit::ScreenSettings>("Settings", [this](Tarnkit::ScreenSettings& s, GameObject& root) {
      auto make = [&](const char* n) { return GameObject::CreateWith<engine::RectTransform>(n, root.transform()); };
      s.toggleSound = make("Sound")->AddComponent<engine::Toggle>();
      s.toggleVibration = make("Vibration")->AddComponent<engine::Toggle>();
      s.buildSettings = &build;
    });
  }
  // Reads the file again and not the record in memory, so it shows what would survive a restart.
  // If nothing can be loaded it returns a default record.
  Tarnkit::SaveContainer Stored() const {
    auto loaded = Tarnkit::SaveContainer::Load(Tarnkit::SaveManager::SavePath());
    return loaded ? *loaded : Tarnkit::SaveContainer{};
  }
  const std::filesystem::path dir = test_support::UniqueTempPath("tl_settings_screen");
  Tarnkit::BuildSettings build;
  std::vector<std::string> opened;
};

TEST_F(SettingsScreenTest, SwitchesReachTheRecordTheFileAndTheListener) {
  // Set before the screen exists: its first frame has to carry the stored value to the switch and
  // to the listener's volume.
  Tarnkit::SaveManager::saveContainer.settings.isSoundsOn = false;
  auto* settings = MakeSettings();
  Frames(1);
  EXPECT_FALSE(settings->toggleSound->isOn());
  EXPECT_TRUE(settings->toggleVibration->isOn());
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);

  settings->EnableSound(true);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
  settings->EnableVibration(false);
  EXPECT_TRUE(Tarnkit::SaveManager::saveContainer.settings.isSoundsOn);
  EXPECT_FALSE(Tarnkit::SaveManager::saveContainer.settings.isVibrationsOn);
  // Written at once: the switches survive a quit right after the change.
  EXPECT_TRUE(Stored().settings.isSoundsOn);
  EXPECT_FALSE(Stored().settings.isVibrationsOn);
  // The way back is checked too, from on to off, in the volume and in the file.
  settings->EnableSound(false);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_FALSE(Stored().settings.isSoundsOn);
}

TEST_F(SettingsScreenTest, RatingOpensTheEncodedStorePageThenHidesThePopup) {
  auto* popup = MakeScreen<ScreenUI>("NotationScreen");
  manager->screens = {popup};
  auto* settings = MakeSettings();
  Frames(1);
  // The popup is found by name through the manager, which is why it was registered above.
  settings->DisplayPopupNotation(true);
  EXPECT_TRUE(popup->content()->activeSelf());
  // Changed after the screen was built: the screen holds a pointer and reads the ID when the
  // button is pressed.
  build.bundleID = "com.vennick.tile legion&x=1";
  settings->OpenRateTheGame();
  ASSERT_EQ(opened.size(), 1u);
  // The space becomes %20, & becomes %26 and = becomes %3D. Left as they are, "&x=1" would be read
  // as a second query parameter.
  EXPECT_NE(opened[0].find("details?id=com.vennick.tile%20legion%26x%3D1"), std::string::npos) << opened[0];
  EXPECT_FALSE(popup->content()->activeSelf());
  // Hyphen, dot, underscore and tilde are unreserved in URLs and stay as they are.
  EXPECT_EQ(Tarnkit::ScreenSettings::StoreUrl("com.a-b_c~d"), "market://details?id=com.a-b_c~d");
}

}  // namespace
