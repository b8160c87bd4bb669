// The gameplay HUD: the level bar, a world's step track with its pins and pictures, the
// virtual stick and the twin sticks, on a HUD tree built as a designer would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/platform/Screen.h"
#include "engine/render/Image2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/hud/HUD.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SaveManager.h"
#include "game/shared/GameSettings.h"

namespace {

using engine::GameObject;
using Tarnkit::LevelSettings;
using LT = LevelSettings::LevelType;
using PT = LevelSettings::LevelProgressionType;

engine::RectTransform* Rect(GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }
GameObject* UiObject(const std::string& name, engine::Transform* parent) {
  return GameObject::CreateWith<engine::RectTransform>(name, parent);
}
// A null reference reads as inactive, so an expected false also passes for a missing object. The
// flag is the object's own: a child of a hidden parent can still read as active.
bool Active(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
bool Active(const GameObject* go) { return go && go->activeSelf(); }

// MakeHud builds the widget tree, PlayWorldTwo and PlayPlain set what it displays, and Open makes
// the HUD read it. Manager and HUD point at the catalogue and settings held here, so a test
// changes those in place and opens the HUD afterwards, without linking anything again.
class HudTest : public ::testing::Test {
 protected:
  HudTest() {
    engine.GetSubsystem<engine::UISystem>();
    engine::Screen::SetSize(540, 960);
    Tarnkit::SaveManager::ResetStatics();
    for (int i = 0; i < 3; ++i) {
      // Held by pointer so the addresses stay put as the vector grows; the catalogue stores them
      // raw and the tests compare by address.
      sprites.push_back(std::make_unique<engine::Image2D>(4, 4));
      sprites.back()->name = "world" + std::to_string(i + 1);
    }
    managerObject = GameObject::Create("LevelManager");
    manager = managerObject->AddComponent<Tarnkit::LevelManager>();
    manager->SetEnabled(false);  // its first frame would build a level; the tests set its numbers
    manager->levelSettings = &catalogue;
  }
  ~HudTest() override { Tarnkit::SaveManager::ResetStatics(); }

  /// Two worlds (3 steps, then 5 typed as given), played at world 2, step k.
  void PlayWorldTwo(int k, std::vector<LT> types) {
    // Starting from an empty catalogue drops the pictures of an earlier call, which would
    // otherwise add up in the list below. Assigning by value keeps the address the manager holds.
    catalogue = LevelSettings{};
    catalogue.levelProgressionTypeOnStartScreen = PT::Step;
    catalogue.levelProgressionTypeOnGameplay = PT::Step;
    catalogue.levelProgressionType = PT::Step;
    LevelSettings::WorldLevel first;
    first.subLevels.resize(3);
    LevelSettings::WorldLevel second;
    for (LT t : types) second.subLevels.push_back({nullptr, t, 0});
    catalogue.worldLevels = {first, second};
    for (const auto& s : sprites) catalogue.worldEnvironmentSprites.push_back(s.get());
    // Levels are counted from 1 across worlds: the first world takes 3, so step index 2 of the
    // second is level 3 + 2 + 1 = 6. The world number counts from 1 too, while the world index and
    // step index count from 0.
    Tarnkit::SaveManager::saveContainer.progression.level = 3 + k + 1;
    manager->currentWorldNumber = 2;
    manager->currentWorldIndex = 1;
    manager->currentStepLevelWorldIndex = k;
  }
  void PlayPlain(int savedLevel) {
    catalogue = LevelSettings{};
    catalogue.levelProgressionTypeOnStartScreen = PT::Bar;
    catalogue.levelProgressionTypeOnGameplay = PT::Bar;
    catalogue.levelProgressionType = PT::Bar;
    catalogue.simpleLevels.resize(12);
    Tarnkit::SaveManager::saveContainer.progression.level = savedLevel;
  }

  // The children start active, so a marker that a test finds hidden was hidden by the HUD, and one
  // on a pin the HUD skipped still shows.
  LevelProgressionStep* MakePin(engine::Transform* parent, int i) {
    GameObject* go = UiObject("Step" + std::to_string(i), parent);
    auto* pin = go->AddComponent<LevelProgressionStep>();
    pin->parent = go->transform();
    pin->levelStepImage = UiObject("Base", go->transform())->AddComponent<engine::Image>();
    pin->levelStepCurrentLvlImage = UiObject("Current", go->transform())->AddComponent<engine::Image>();
    pin->levelStepCompleteLvlImage = UiObject("Complete", go->transform())->AddComponent<engine::Image>();
    pin->bossPinObject = UiObject("Boss", go->transform());
    pin->bonusPinObject = UiObject("Bonus", go->transform());
    return pin;
  }
  /// A HUD with `pins` pins, closed on creation.
  HUD* MakeHud(int pins) {
    engine::ObjectTemplate t;
    t.name = "HUD";
    t.makeRoot = [](const std::string& n, engine::Transform* parent) { return UiObject(n, parent); };
    t.build = [this, pins](GameObject& root) {
      root.AddComponent<engine::Canvas>();
      root.AddComponent<engine::CanvasGroup>();
      HUD* hud = root.AddComponent<HUD>();
      hud->gameSettings = &settings;
      engine::Transform* r = root.transform();
      HUD::ProgressionBar& bar = hud->progressionBar;
      GameObject* barObject = UiObject("Bar", r);
      bar.progressBar = barObject;
      bar.currentLevel = UiObject("CurrentLevel", barObject->transform())->AddComponent<engine::Text>();
      bar.nextLevel = UiObject("NextLevel", barObject->transform())->AddComponent<engine::Text>();
      bar.worldText = UiObject("WorldText", barObject->transform())->AddComponent<engine::Text>();
      bar.progressBarImage = UiObject("Fill", barObject->transform())->AddComponent<engine::Image>();
      bar.progressBarImage->SetType(engine::Image::Type::Filled);
      bar.playerHeadImage = UiObject("Head", barObject->transform())->AddComponent<engine::Image>();
      GameObject* s = UiObject("Start", barObject->transform());
      GameObject* e = UiObject("End", barObject->transform());
      Rect(s)->SetAnchoredPosition({-200.0f, 0.0f});
      Rect(e)->SetAnchoredPosition({200.0f, 0.0f});
      bar.startTransform = s->transform();
      bar.endTransform = e->transform();

      HUD::ProgressionSteps& steps = hud->progressionSteps;
      GameObject* track = UiObject("Track", r);
      steps.progressStep = track;
      steps.currentEnvironmentImage = UiObject("Here", track->transform())->AddComponent<engine::Image>();
      steps.nextEnvironmentImage = UiObject("Next", track->transform())->AddComponent<engine::Image>();
      steps.worldText = UiObject("World", track->transform())->AddComponent<engine::Text>();
      GameObject* line = UiObject("Line", track->transform());
      // A width of 10 marks a line that has not been sized yet: building a track replaces it,
      // while the height of 12 has to survive.
      Rect(line)->SetSizeDelta({10.0f, 12.0f});
      steps.lineTransform = Rect(line);
      for (int i = 0; i < pins; ++i) steps.stepLevelList.emplace_back(MakePin(track->transform(), i));

      HUD::VirtualStick& stick = hud->virtualStick;
      GameObject* stickObject = UiObject("Stick", r);
      Rect(stickObject)->SetStretch();
      stick.virtualStick = stickObject;
      stick.canvasGroup = stickObject->AddComponent<engine::CanvasGroup>();
      GameObject* base = UiObject("Base", stickObject->transform());
      // Anchored to the lower-left corner of a stick area stretched over the canvas, so the base's
      // anchored position is the touch in canvas units. The size of 200 gives the ring its radius
      // of 100.
      Rect(base)->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
      Rect(base)->SetSizeDelta({200.0f, 200.0f});
      stick.virtualStickTransform = Rect(base);
      stick.stickTransform = Rect(UiObject("Knob", base->transform()));
      GameObject* hand = UiObject("Hand", stickObject->transform());
      // Hand and animator start off, so a test that finds them on knows that opening the HUD did
      // it.
      hand->SetActive(false);
      stick.handTuto = hand;
      stick.animator = hand->AddComponent<engine::Animator>();
      stick.animator->SetEnabled(false);

      GameObject* twin = UiObject("Twin", r);
      hud->fpsTwinSticks.fpsTwinSticksParent = twin;
      hud->fpsTwinSticks.joystickL = UiObject("L", twin->transform())->AddComponent<engine::Joystick>();
      hud->fpsTwinSticks.joystickR = UiObject("R", twin->transform())->AddComponent<engine::Joystick>();
    };
    return engine::InstantiateAs<HUD>(t);
  }
  static bool Has(const engine::Image* image, const engine::Image2D* sprite) { return image->sprite().texture == sprite; }

  engine::Engine engine;
  LevelSettings catalogue;
  Tarnkit::GameSettings settings;
  std::vector<std::unique_ptr<engine::Image2D>> sprites;
  GameObject* managerObject = nullptr;
  Tarnkit::LevelManager* manager = nullptr;
};

TEST_F(HudTest, AWorldsTrackPinsItsStepsAndShowsItsPictures) {
  // Third step of five, with six pins: two steps are behind, two ahead, and one pin has no step.
  PlayWorldTwo(2, {LT::Normal, LT::Boss, LT::Boss, LT::Bonus, LT::Boss});
  HUD* hud = MakeHud(6);
  EXPECT_EQ(HUD::Instance, hud);
  EXPECT_FALSE(hud->canvas->enabled()) << "closed until play starts";
  hud->Open();
  EXPECT_TRUE(hud->canvas->enabled());
  EXPECT_FALSE(Active(hud->progressionBar.progressBar.get()));
  ASSERT_TRUE(Active(hud->progressionSteps.progressStep.get()));

  // The rows follow from comparing a pin's index with the current step, 2. Below it the complete
  // image shows and the markers go; at it the current image shows; from it on, the step's type
  // picks the boss or bonus marker. Index 5 is past the last step, so the pin is hidden and its
  // images are not looked at.
  const struct {
    bool shown, current, complete, boss, bonus;
  } expected[] = {
      {true, false, true, false, false},  // done
      {true, false, true, false, false},  // done, and a boss step: no marker once completed
      {true, true, false, true, false},   // the current boss step keeps its marker
      {true, false, false, false, true},  // bonus ahead
      {true, false, false, true, false},  // boss ahead
      {false, false, false, false, false},
  };
  const auto& pins = hud->progressionSteps.stepLevelList;
  for (size_t i = 0; i < pins.size(); ++i) {
    const LevelProgressionStep* pin = pins[i].get();
    EXPECT_EQ(Active(pin), expected[i].shown) << "pin " << i;
    if (!expected[i].shown) continue;
    EXPECT_EQ(Active(pin->levelStepCurrentLvlImage.get()), expected[i].current) << "pin " << i;
    EXPECT_EQ(Active(pin->levelStepCompleteLvlImage.get()), expected[i].complete) << "pin " << i;
    EXPECT_EQ(Active(pin->bossPinObject.get()), expected[i].boss) << "pin " << i;
    EXPECT_EQ(Active(pin->bonusPinObject.get()), expected[i].bonus) << "pin " << i;
    EXPECT_EQ(pin->levelStepImage->color(), glm::vec4(1.0f));
  }
  EXPECT_EQ(hud->progressionSteps.currentStep.get(), pins[2].get());
  EXPECT_FLOAT_EQ(hud->progressionSteps.lineTransform->rect().width(), 350.0f);
  EXPECT_FLOAT_EQ(hud->progressionSteps.lineTransform->rect().height(), 12.0f);
  EXPECT_EQ(hud->progressionSteps.worldText->text(), "2");
  EXPECT_TRUE(Has(hud->progressionSteps.currentEnvironmentImage.get(), sprites[1].get()));
  EXPECT_TRUE(Has(hud->progressionSteps.nextEnvironmentImage.get(), sprites[2].get()));

  // Works on the step remembered when the track was built, swapping its current image for the
  // complete one.
  hud->SetCompleteCurrentStep();
  EXPECT_TRUE(Active(pins[2]->levelStepCompleteLvlImage.get()));
  EXPECT_FALSE(Active(pins[2]->levelStepCurrentLvlImage.get()));
}

TEST_F(HudTest, AWorldLongerThanTheTrackShowsTheTrackAndBuildsNothing) {
  PlayWorldTwo(2, {LT::Normal, LT::Normal, LT::Normal, LT::Bonus, LT::Boss});
  // Five steps do not fit on four pins. The track object is shown but its contents stay as built,
  // which the defaults prove: width 10, empty text, no picture, pins with their markers on.
  HUD* hud = MakeHud(4);
  hud->SetCompleteCurrentStep();  // no track built yet: nothing to fill, no crash
  hud->Open();
  EXPECT_TRUE(Active(hud->progressionSteps.progressStep.get()));
  EXPECT_EQ(hud->progressionSteps.currentStep.get(), nullptr);
  EXPECT_FLOAT_EQ(hud->progressionSteps.lineTransform->rect().width(), 10.0f);
  EXPECT_EQ(hud->progressionSteps.worldText->text(), "");
  EXPECT_FALSE(hud->progressionSteps.currentEnvironmentImage->sprite());
  for (const auto& pin : hud->progressionSteps.stepLevelList) {
    EXPECT_TRUE(Active(pin.get()));
    EXPECT_TRUE(Active(pin->bossPinObject.get())) << "left as it was";
  }
}

TEST_F(HudTest, WorldPicturesCycleAndNeverIndexOutOfRange) {
  // The expected picture is (number - 1) mod count and the next one number mod count, with the
  // result kept at zero or above. World 4 of 3 gives 0 and 1. World -4 starts from -5 and -4,
  // which the C++ % operator turns into -2 and -1; adding 3 makes them 1 and 2. A count of 0 must
  // be caught before dividing.
  const struct {
    int worldNumber;
    int spriteCount;
    int here, next;  // -1: no picture set
  } cases[] = {
      {3, 3, 2, 0},    // the last world of a cycle
      {4, 3, 0, 1},    // past the pictures: they cycle
      {1, 1, 0, 0},
      {0, 3, 2, 0},    // a world number below 1 still picks a picture
      {-4, 3, 1, 2},
      {2, 0, -1, -1},  // no picture at all: the images are left alone
  };
  for (const auto& c : cases) {
    PlayWorldTwo(0, {LT::Normal, LT::Normal});
    // Cuts the three pictures set by PlayWorldTwo down to the case's count. The world number is
    // replaced after that call too, since the call sets it to 2; the world index stays 1 and
    // valid.
    catalogue.worldEnvironmentSprites.resize(static_cast<size_t>(c.spriteCount));
    manager->currentWorldNumber = c.worldNumber;
    HUD* hud = MakeHud(3);
    hud->Open();
    const engine::Image* here = hud->progressionSteps.currentEnvironmentImage.get();
    const engine::Image* next = hud->progressionSteps.nextEnvironmentImage.get();
    EXPECT_EQ(here->sprite().texture, c.here < 0 ? nullptr : sprites[static_cast<size_t>(c.here)].get()) << c.worldNumber;
    EXPECT_EQ(next->sprite().texture, c.next < 0 ? nullptr : sprites[static_cast<size_t>(c.next)].get()) << c.worldNumber;
    EXPECT_EQ(hud->progressionSteps.worldText->text(), std::to_string(c.worldNumber));
    engine.DestroyImmediate(hud->gameObject());
  }
}

TEST_F(HudTest, AWorldIndexOutsideTheCatalogueBuildsNothing) {
  // The catalogue has two worlds, so valid indices are 0 and 1: the cases are one below, one just
  // past the end and one far past.
  for (int index : {-1, 2, 40}) {
    PlayWorldTwo(0, {LT::Normal});
    manager->currentWorldIndex = index;
    HUD* hud = MakeHud(3);
    hud->Open();
    EXPECT_TRUE(Active(hud->progressionSteps.progressStep.get()));
    EXPECT_EQ(hud->progressionSteps.currentStep.get(), nullptr) << index;
    engine.DestroyImmediate(hud->gameObject());
  }
}

TEST_F(HudTest, APlainCatalogueShowsTheLevelBar) {
  PlayPlain(1);
  HUD* hud = MakeHud(3);
  // A fill left at 0.6 must be back at 0 once the HUD opens.
  hud->progressionBar.progressBarImage->SetFillAmount(0.6f);
  hud->Open();
  const HUD::ProgressionBar& bar = hud->progressionBar;
  EXPECT_TRUE(Active(bar.progressBar.get()));
  EXPECT_FALSE(Active(hud->progressionSteps.progressStep.get()));
  EXPECT_EQ(bar.currentLevel->text(), "Level 1");
  EXPECT_EQ(bar.nextLevel->text(), "2");
  EXPECT_TRUE(Active(bar.currentLevel.get()));
  EXPECT_TRUE(Active(bar.nextLevel.get()));
  EXPECT_FALSE(Active(bar.worldText.get()));
  EXPECT_FLOAT_EQ(bar.progressBarImage->fillAmount(), 0.0f);

  PlayPlain(7);
  hud->Open();
  EXPECT_EQ(bar.currentLevel->text(), "Level 7");
  EXPECT_EQ(bar.nextLevel->text(), "8");
}

TEST_F(HudTest, ABarOverWorldsShowsTheWorldNumber) {
  PlayWorldTwo(1, {LT::Normal, LT::Normal});
  // The start-screen field alone becomes Bar while the other two stay Step, so this is the field
  // Open goes by.
  catalogue.levelProgressionTypeOnStartScreen = PT::Bar;
  HUD* hud = MakeHud(3);
  hud->Open();
  const HUD::ProgressionBar& bar = hud->progressionBar;
  EXPECT_TRUE(Active(bar.progressBar.get()));
  EXPECT_FALSE(Active(hud->progressionSteps.progressStep.get()));
  EXPECT_FALSE(Active(bar.currentLevel.get()));
  EXPECT_FALSE(Active(bar.nextLevel.get()));
  EXPECT_TRUE(Active(bar.worldText.get()));
  EXPECT_EQ(bar.worldText->text(), "2");
}

TEST_F(HudTest, NoProgressionHidesBothDisplays) {
  PlayPlain(3);
  catalogue.levelProgressionTypeOnStartScreen = PT::None;
  HUD* hud = MakeHud(3);
  hud->Open();
  EXPECT_FALSE(Active(hud->progressionBar.progressBar.get()));
  EXPECT_FALSE(Active(hud->progressionSteps.progressStep.get()));
}

TEST_F(HudTest, TheFillIsClampedAndTheMarkerStaysBetweenTheEnds) {
  PlayPlain(1);
  HUD* hud = MakeHud(3);
  hud->Open();
  const HUD::ProgressionBar& bar = hud->progressionBar;
  const glm::vec3 s = bar.startTransform->position();
  const glm::vec3 e = bar.endTransform->position();
  // 1.5 and -0.2 are cut to 1 and 0, and 0.25 puts the marker a quarter of the way, 100 of the 400
  // units between the ends. NAN has to be caught on its own: ordered comparisons with it are
  // false, so an ordinary clamp can let it through to the fill and the marker position.
  const struct {
    float p, fill;
    glm::vec3 at;
  } cases[] = {{1.5f, 1.0f, e}, {-0.2f, 0.0f, s}, {0.25f, 0.25f, s + 0.25f * (e - s)}, {NAN, 0.0f, s}};
  for (const auto& c : cases) {
    hud->SetProgression(c.p);
    EXPECT_FLOAT_EQ(bar.progressBarImage->fillAmount(), c.fill) << c.p;
    const glm::vec3 head = bar.playerHeadImage->transform()->position();
    EXPECT_NEAR(glm::distance(head, c.at), 0.0f, 1e-3f) << c.p;
  }
}

TEST_F(HudTest, TheStickRestsMidScreenAndFollowsATouchWithinItsRing) {
  PlayPlain(1);
  HUD* hud = MakeHud(3);
  HUD::VirtualStick& stick = hud->virtualStick;
  // 540 x 960: the canvas is 1080 x 1920 units.
  hud->InactiveVirtualStick();
  EXPECT_FLOAT_EQ(stick.canvasGroup->alpha(), 0.5f);
  // At rest the base sits at half the canvas width, 540 of 1080, and 528 of 1920 units up. The
  // knob is a child of the base, so its zero is relative to the base and not to the screen.
  EXPECT_EQ(stick.virtualStickTransform->anchoredPosition(), glm::vec2(540.0f, 528.0f));
  EXPECT_EQ(stick.stickTransform->anchoredPosition(), glm::vec2(0.0f));

  hud->ActiveVirtualStick({0.25f, 0.5f});
  EXPECT_FLOAT_EQ(stick.canvasGroup->alpha(), 1.0f);
  EXPECT_EQ(stick.virtualStickTransform->anchoredPosition(), glm::vec2(270.0f, 960.0f));

  // A touch inside the ring of 100 units is followed exactly: (60, -40) has a length of about 72.
  // Beyond it the knob keeps the direction and stops at 100, so 300 to the right becomes 100. The
  // last case has no offset and so no direction, and dividing by its length would not give a
  // usable position.
  const struct {
    glm::vec2 touch;  // canvas units from the base's centre
    glm::vec2 knob;
  } moves[] = {{{300.0f, 0.0f}, {100.0f, 0.0f}},
               {{60.0f, -40.0f}, {60.0f, -40.0f}},
               {{100.0f, 0.0f}, {100.0f, 0.0f}},  // on the ring: where the touch is
               {{0.0f, -400.0f}, {0.0f, -100.0f}},
               {{0.0f, 0.0f}, {0.0f, 0.0f}}};
  for (const auto& m : moves) {
    const glm::vec2 canvas = glm::vec2(270.0f, 960.0f) + m.touch;
    hud->MoveVirtualStick({canvas.x / 1080.0f, canvas.y / 1920.0f});
    const glm::vec2 knob = stick.stickTransform->anchoredPosition();
    EXPECT_NEAR(knob.x, m.knob.x, 1e-3f);
    EXPECT_NEAR(knob.y, m.knob.y, 1e-3f);
  }
  hud->InactiveVirtualStick();
  EXPECT_EQ(stick.virtualStickTransform->anchoredPosition(), glm::vec2(540.0f, 528.0f));
  EXPECT_EQ(stick.stickTransform->anchoredPosition(), glm::vec2(0.0f));

  engine::Screen::SetSize(444, 960);  // a narrower phone: still the middle of the screen
  hud->InactiveVirtualStick();
  // Height still sets the scale: 1920 units over 960 pixels is 2, so the canvas is 888 wide and
  // its middle is 444. A rest position fixed at 540 would be off centre.
  EXPECT_NEAR(stick.virtualStickTransform->anchoredPosition().x, 444.0f, 1e-3f);
  engine::Screen::SetSize(540, 960);
}

TEST_F(HudTest, TheSettingsDecideTheStickItsHandAndTheTwinSticks) {
  PlayPlain(1);
  using Tuto = Tarnkit::eTutoOnScreen;
  // A hidden stick is left alone, so its opacity stays at the 0.8 set below, a value that opening
  // does not use itself. A shown one with another tutorial rests at 0.5 without the hand. With the
  // stick's own tutorial the hand shows, the animator runs and the stick is fully opaque. The twin
  // sticks follow their own setting.
  const struct {
    bool show;
    Tuto tuto;
    bool twin;
    bool stickShown, handShown, animating;
    float alpha;
  } cases[] = {
      {false, Tuto::VirtualStickTuto, false, false, false, false, 0.8f},  // hidden, its state kept
      {true, Tuto::TapHold, true, true, false, false, 0.5f},
      {true, Tuto::VirtualStickTuto, false, true, true, true, 1.0f},
  };
  for (const auto& c : cases) {
    settings = {};
    settings.showVirtualStick = c.show;
    settings.tutoOnStartScreen = c.tuto;
    settings.forceFpsCamera = c.twin;
    HUD* hud = MakeHud(3);
    HUD::VirtualStick& stick = hud->virtualStick;
    stick.canvasGroup->SetAlpha(0.8f);
    hud->Open();
    EXPECT_EQ(Active(stick.virtualStick.get()), c.stickShown);
    EXPECT_EQ(Active(stick.handTuto.get()), c.handShown);
    EXPECT_EQ(stick.animator->enabled(), c.animating);
    EXPECT_FLOAT_EQ(stick.canvasGroup->alpha(), c.alpha);
    EXPECT_EQ(Active(hud->fpsTwinSticks.fpsTwinSticksParent.get()), c.twin);

    hud->GameManager_OnGameStart();  // play begins: the hand tutorial ends
    EXPECT_FALSE(Active(stick.handTuto.get()));
    EXPECT_FALSE(stick.animator->enabled());
    if (c.show && c.tuto == Tuto::VirtualStickTuto) {
      // Ending the tutorial brings the stick from full opacity down to its resting 0.5.
      EXPECT_FLOAT_EQ(stick.canvasGroup->alpha(), 0.5f);
    }
    // Each HUD goes before the next is made, and destroying the last one must clear the static
    // Instance checked after the loop.
    engine.DestroyImmediate(hud->gameObject());
  }
  EXPECT_EQ(HUD::Instance, nullptr);
}

}  // namespace
