/*
 * Assembles the play HUD and the win confetti from boxes, images and labels, and hands the pieces
 * to the components that drive them. BuildGameplayHud wraps the work in an object template: the
 * root gets the canvas and the HUD component, then four builders each fill one of the HUD's member
 * structs with the objects they create. The level bar and the step track share one place under the
 * top edge, and both stick layouts start hidden. Images point straight into HudPicture's cache,
 * which lasts as long as the process. BuildEndGameParticles stands apart, with a canvas of its
 * own.
 */
#include "content/HudTemplate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/Assets.h"
#include "content/CanvasOrder.h"
#include "content/HudWidgets.h"
#include "content/Layers.h"
#include "content/Texts.h"
#include "content/UiKit.h"
#include "content/UiParticles.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/render/ImageFile.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ShapeImages.h"
#include "game/hud/HUD.h"
#include "game/ui/EndGameParticles.h"

namespace content {

using engine::GameObject;
using namespace ui;

// Pictures loaded once per process from assets/hud.
const engine::Image2D* HudPicture(const std::string& name) {
  // Each image sits behind its own unique_ptr, so pointers handed out earlier stay valid when the
  // vector grows and moves its entries.
  static std::vector<std::pair<std::string, std::unique_ptr<engine::Image2D>>> loaded;
  for (const auto& [n, image] : loaded) {
    if (n == name) return image.get();
  }
  std::unique_ptr<engine::Image2D> image = engine::LoadImage2D(AssetPath("hud/" + name + ".png"));
  // A failed load is stored too, as null, so a missing picture is tried once and not at every
  // request.
  loaded.emplace_back(name, std::move(image));
  return loaded.back().second.get();  // null when missing: the image shows its tint only
}


namespace {

constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
// The bar and the track hang from just below the coin box (150 units down) and stay
// within 520 units of width, which clears the pause and restart buttons on the left edge
// on the narrowest phone we lay out for (444 x 960: 888 units across).
constexpr float kHudTop = -165.0f;
constexpr float kHudHeight = 170.0f;
constexpr float kHudWidth = 520.0f;
// The band's centre: -165 - 85 = -250, so the band spans 165 to 335 units below the top edge.
constexpr float kHudY = kHudTop - kHudHeight * 0.5f;
// The hand's picture from the knob's centre: its fingertip (the picture's upper left part)
// rests on the knob.
constexpr glm::vec2 kHandOffset{30.0f, -70.0f};

engine::Image* Picture(GameObject* go, const std::string& name, glm::vec4 tint = glm::vec4(1.0f)) {
  engine::Image* image = Fill(go, tint);
  if (!name.empty()) image->SetSprite(HudPicture(name));  // empty: the HUD sets it
  image->SetRaycastTarget(false);
  return image;
}

engine::Image* Disc(GameObject* go, glm::vec4 color) {
  engine::Image* image = Fill(go, color);
  image->SetSprite(&engine::ShapeImages::Disc());
  image->SetRaycastTarget(false);
  return image;
}

// The pieces fit side by side in 520 units: from the centre, the track spans -215 to 145 and the
// next level's badge 158 to 242, inside the band's edge at 260. Widening one means moving the
// other.
void BuildBar(HUD::ProgressionBar& bar, engine::Transform* hud) {
  GameObject* root = Box("ProgressionBar", hud, kTop, {0.0f, kHudY}, {kHudWidth, kHudHeight});
  bar.progressBar = root;
  Plate(root, palette::kBand, 40.0f)->SetRaycastTarget(false);
  bar.currentLevel = Label(Box("CurrentLevel", root->transform(), kTop, {0.0f, -40.0f}, {480.0f, 70.0f}), Tx(TextId::kLevelLowerFormat, "1"), 54.0f);
  // Shares the level label's rectangle, so only one of the two texts is readable at a time.
  bar.worldText = Label(Box("WorldText", root->transform(), kTop, {0.0f, -40.0f}, {480.0f, 70.0f}), "1", 54.0f);
  GameObject* track = Box("Track", root->transform(), kCentre, {-35.0f, -30.0f}, {360.0f, 36.0f});
  Fill(track, {0.0f, 0.0f, 0.0f, 0.45f})->SetRaycastTarget(false);
  GameObject* fill = Stretch("Fill", track->transform());
  // An inset of 5 units on each side leaves the dark track showing as a rim around a fill of 350
  // by 26.
  Rect(fill)->SetOffsetMin({5.0f, 5.0f});
  Rect(fill)->SetOffsetMax({-5.0f, -5.0f});
  engine::Image* fillImage = Fill(fill, palette::kGreen);
  fillImage->SetRaycastTarget(false);
  // Progress is shown by cutting the picture, not by resizing it: an amount of 0.5 draws 175 of
  // the 350 units.
  fillImage->SetType(engine::Image::Type::Filled);
  fillImage->SetFillMethod(engine::Image::FillMethod::Horizontal);
  fillImage->SetFillAmount(0.0f);
  bar.progressBarImage = fillImage;
  // Start and End draw nothing; they mark the track's two edges, 360 units apart. The player's
  // head is anchored at the same point as Start.
  bar.startTransform = Box("Start", track->transform(), {0.0f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f})->transform();
  bar.endTransform = Box("End", track->transform(), {1.0f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f})->transform();
  GameObject* head = Box("PlayerHead", track->transform(), {0.0f, 0.5f}, {0.0f, 0.0f}, {62.0f, 62.0f});
  bar.playerHeadImage = Disc(head, palette::kText);
  Disc(Box("Face", head->transform(), kCentre, {0.0f, 0.0f}, {46.0f, 46.0f}), palette::kBlue);
  GameObject* next = Box("NextLevelBadge", root->transform(), kCentre, {200.0f, -30.0f}, {84.0f, 84.0f});
  Disc(next, palette::kGold);
  bar.nextLevel = Label(Stretch("NextLevel", next->transform()), "2", 46.0f, palette::kPanel);
}

// Later siblings draw over earlier ones, so the order matters: rim, base, current, complete. The
// state layers start inactive, which leaves a plain pin: a 46-unit base inside a 60-unit rim.
LevelProgressionStep* BuildPin(engine::Transform* row, int i) {
  GameObject* go = Box("Step" + std::to_string(i + 1), row, kCentre, {0.0f, 0.0f}, {60.0f, 60.0f});
  auto* pin = go->AddComponent<LevelProgressionStep>();
  pin->parent = go->transform();
  Disc(Box("Rim", go->transform(), kCentre, {0.0f, 0.0f}, {60.0f, 60.0f}), palette::kPanel);
  pin->levelStepImage = Disc(Box("Base", go->transform(), kCentre, {0.0f, 0.0f}, {46.0f, 46.0f}), palette::kText);
  GameObject* current = Box("Current", go->transform(), kCentre, {0.0f, 0.0f}, {46.0f, 46.0f});
  pin->levelStepCurrentLvlImage = Disc(current, palette::kBlue);
  Disc(Box("Dot", current->transform(), kCentre, {0.0f, 0.0f}, {18.0f, 18.0f}), palette::kText);
  current->SetActive(false);
  GameObject* complete = Box("Complete", go->transform(), kCentre, {0.0f, 0.0f}, {56.0f, 56.0f});
  pin->levelStepCompleteLvlImage = Picture(complete, "pin_complete");
  complete->SetActive(false);
  // The boss and bonus marks take the same spot above the pin, so a step has room for one of them.
  GameObject* boss = Box("BossPin", go->transform(), kCentre, {0.0f, 58.0f}, {54.0f, 54.0f});
  Picture(boss, "pin_boss");
  boss->SetActive(false);
  pin->bossPinObject = boss;
  GameObject* bonus = Box("BonusPin", go->transform(), kCentre, {0.0f, 58.0f}, {54.0f, 54.0f});
  Picture(bonus, "pin_bonus");
  bonus->SetActive(false);
  pin->bonusPinObject = bonus;
  return pin;
}

// With zero pins the row still keeps one step's width, so the line and the band do not collapse;
// the loop at the end then adds nothing.
void BuildSteps(HUD::ProgressionSteps& steps, engine::Transform* hud, int pins) {
  // The pins' row in the middle, the pictures of this world and the next at its ends.
  const float row = HUD::ProgressionSteps::kLineWidthPerStep * static_cast<float>(std::max(pins, 1));
  const float here = 120.0f, next = 96.0f;
  GameObject* root = Box("ProgressionSteps", hud, kTop, {0.0f, kHudY}, {row + here + next + 40.0f, kHudHeight});
  steps.progressStep = root;
  Plate(root, palette::kBand, 40.0f)->SetRaycastTarget(false);
  // Each picture's centre lies half the row, a gap of 10 and half its own size from the middle.
  // For a row of 350 units, left is -175 - 10 - 60 = -245 and right is 175 + 10 + 48 = 233.
  const float left = -0.5f * row - 10.0f - here * 0.5f;
  const float right = 0.5f * row + 10.0f + next * 0.5f;
  steps.currentEnvironmentImage = Picture(Box("CurrentWorld", root->transform(), kCentre, {left, 0.0f}, {here, here}), "");
  steps.nextEnvironmentImage = Picture(Box("NextWorld", root->transform(), kCentre, {right, 0.0f}, {next, next}), "");
  // A gold tag under the world's picture, wide enough for "WORLD 12" in every language.
  GameObject* badge = Box("WorldBadge", root->transform(), kCentre, {left, -62.0f}, {190.0f, 44.0f});
  Fill(badge, palette::kGold)->SetRaycastTarget(false);
  steps.worldText = Label(Stretch("WorldText", badge->transform()), "1", 30.0f, palette::kPanel);
  steps.worldText->SetWordWrap(false);
  GameObject* line = Box("Line", root->transform(), kCentre, {0.0f, -10.0f}, {row, 14.0f});
  Fill(line, {1.0f, 1.0f, 1.0f, 0.75f})->SetRaycastTarget(false);
  steps.lineTransform = Rect(line);
  GameObject* pinRow = Box("Pins", root->transform(), kCentre, {0.0f, -10.0f}, {row, 60.0f});
  // The constant that sizes the row also spaces the pins, so both keep one scale. With all pins
  // shown, the line runs half a step past the outer ones.
  pinRow->AddComponent<PinRow>()->spacing = HUD::ProgressionSteps::kLineWidthPerStep;
  // The list's order is also the child order, and PinRow places children left to right in that
  // order, so step 1 stays leftmost.
  for (int i = 0; i < pins; ++i) steps.stepLevelList.emplace_back(BuildPin(pinRow->transform(), i));
}

// One turn around a circle of `radius` about `centre` over `length` seconds, as two curves
// whose tangents follow the circle (so the motion is smooth through the keys).
void CircleCurves(glm::vec2 centre, float radius, float length, engine::AnimationCurve* x, engine::AnimationCurve* y) {
  constexpr int kKeys = 8;
  const float w = 6.2831853f / length;  // radians per second
  // Runs to kKeys inclusive: the ninth key falls on the starting point again, so a looping clip
  // has no jump.
  for (int k = 0; k <= kKeys; ++k) {
    const float t = length * static_cast<float>(k) / kKeys;
    const float a = w * t;
    // The tangents are the derivatives of the position, in units per second. With radius 80 and
    // length 1.6, key 2 is at 0.4 s, a quarter turn: x is at the centre with slope -314, y is 80
    // above it with slope 0.
    x->AddKey({t, centre.x + radius * std::cos(a), -radius * w * std::sin(a), -radius * w * std::sin(a)});
    y->AddKey({t, centre.y + radius * std::sin(a), radius * w * std::cos(a), radius * w * std::cos(a)});
  }
}

// The hand draws a small circle around the stick's centre and the knob follows it.
std::shared_ptr<const engine::AnimatorController> HandTutorial() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    engine::AnimationClip clip;
    clip.name = "HandCircle";
    clip.length = 1.6f;
    clip.loop = true;
    // Track names must match the names of the children under the object that holds the Animator:
    // Knob and HandTuto under Base in BuildStick.
    engine::AnimationTrack& knob = clip.AddTrack("Knob", engine::TrackProperty::Position);
    CircleCurves({0.0f, 0.0f}, 80.0f, clip.length, &knob.x, &knob.y);
    engine::AnimationTrack& hand = clip.AddTrack("HandTuto", engine::TrackProperty::Position);
    // Same radius, length and phase as the knob, shifted by kHandOffset, so the fingertip stays on
    // the knob all the way round.
    CircleCurves(kHandOffset, 80.0f, clip.length, &hand.x, &hand.y);
    auto c = std::make_shared<engine::AnimatorController>("HandTutorial");
    c->AddState("Circle", clip);
    return c;
  }();
  return controller;
}

void BuildStick(HUD::VirtualStick& stick, engine::Transform* hud) {
  GameObject* root = Stretch("VirtualStick", hud);
  stick.virtualStick = root;
  stick.canvasGroup = root->AddComponent<engine::CanvasGroup>();
  GameObject* base = Box("Base", root->transform(), {0.0f, 0.0f}, {540.0f, 528.0f}, {280.0f, 280.0f});
  engine::Image* ring = Fill(base, {1.0f, 1.0f, 1.0f, 0.85f});
  ring->SetSprite(&engine::ShapeImages::Ring());
  ring->SetRaycastTarget(false);
  stick.virtualStickTransform = Rect(base);
  GameObject* knob = Box("Knob", base->transform(), kCentre, {0.0f, 0.0f}, {120.0f, 120.0f});
  Disc(knob, {1.0f, 1.0f, 1.0f, 0.9f});
  stick.stickTransform = Rect(knob);
  GameObject* hand = Box("HandTuto", base->transform(), kCentre, kHandOffset, {170.0f, 170.0f});
  Picture(hand, "hand");
  hand->SetActive(false);
  stick.handTuto = hand;
  auto* animator = base->AddComponent<engine::Animator>();
  animator->SetController(HandTutorial());
  // The clip drives the knob's position, which would compete with a finger's drag, so it stays off
  // until the tutorial needs it.
  animator->SetEnabled(false);
  stick.animator = animator;
  root->SetActive(false);
}

void BuildTwinSticks(HUD::FpsTwinSticks& twin, engine::Transform* hud) {
  GameObject* root = Stretch("FpsTwinSticks", hud);
  twin.fpsTwinSticksParent = root;
  // The two sticks are centred on the quarter points of the width, 330 units above the bottom
  // edge.
  GameObject* left = Box("JoystickL", root->transform(), {0.25f, 0.0f}, {0.0f, 330.0f}, {420.0f, 420.0f});
  twin.joystickL = left->AddComponent<engine::Joystick>();
  GameObject* right = Box("JoystickR", root->transform(), {0.75f, 0.0f}, {0.0f, 330.0f}, {420.0f, 420.0f});
  twin.joystickR = right->AddComponent<engine::Joystick>();
  root->SetActive(false);
}

}  // namespace

GameObject* BuildGameplayHud(const Tarnkit::GameSettings* settings, int pins) {
  engine::ObjectTemplate t;
  t.name = "HUD";
  t.makeRoot = [](const std::string& n, engine::Transform* parent) {
    GameObject* go = GameObject::CreateWith<engine::RectTransform>(n, parent);
    Rect(go)->SetStretch();
    return go;
  };
  // Captures the settings pointer, not a copy, so the HUD sees the caller's object and does not
  // own it.
  t.build = [settings, pins](GameObject& root) {
    root.AddComponent<engine::Canvas>()->SetSortingOrder(CanvasOrder::kHud);
    root.AddComponent<engine::CanvasGroup>();
    auto* hud = root.AddComponent<HUD>();
    hud->useFade = true;
    hud->fadeSpeed = 0.25f;
    // Starts closed; the scene's state listener calls Open when the flow enters its in-game state.
    hud->enabledOnAwake = false;
    hud->gameSettings = settings;
    BuildBar(hud->progressionBar, root.transform());
    BuildSteps(hud->progressionSteps, root.transform(), pins);
    BuildStick(hud->virtualStick, root.transform());
    BuildTwinSticks(hud->fpsTwinSticks, root.transform());
    root.AddComponent<HudStickFeed>();
  };
  return engine::Instantiate(t);
}

Tarnkit::Utils::EndGameParticles* BuildEndGameParticles() {
  GameObject* canvasObject = GameObject::CreateWith<engine::RectTransform>("EndGameParticlesCanvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(CanvasOrder::kConfetti);
  // This canvas lies over the windows, so it must not take the presses meant for their buttons.
  canvas->raycasting = false;
  GameObject* go = Box("EndGameParticles", canvasObject->transform(), kTop, {0.0f, -180.0f}, {10.0f, 10.0f});
  go->SetLayer(Layers::kUI);
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->simulateInWorldSpace = false;  // canvas units, around the emitter
  ps->shape = engine::ParticleShape::Sphere;
  ps->shapeRadius = 120.0f;
  ps->startSpeed = 1100.0f;
  ps->startSize = 34.0f;
  ps->endSizeFactor = 0.7f;
  ps->startLifetime = 2.2f;
  ps->gravityModifier = 110.0f;  // canvas units fall about 1080 units a second per second
  ps->startColor = glm::vec4(1.0f);
  ps->endColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  ps->duration = 1.2f;
  ps->emissionRate = 45.0f;
  ps->bursts = {{0.0f, 90}};
  // One run emits the burst of 90 plus 45 x 1.2 = 54 more, 144 in all, well under this cap.
  ps->maxParticles = 400;
  go->AddComponent<UiParticles>()->SetRaycastTarget(false);
  return go->AddComponent<Tarnkit::Utils::EndGameParticles>();
}

}  // namespace content
