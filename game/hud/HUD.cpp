/*
 * Drives the gameplay HUD: level progress, the virtual stick and the parent object of the twin
 * sticks. Open and GameManager_OnGameStart each read the catalogue and pass a progression type to
 * SelectDisplay, which initialises the bar or the step track and hides the other.
 * ProgressionSteps::Init records the current pin, which SetCompleteCurrentStep later fills. The
 * stick takes screen fractions and converts them through CanvasPoint before it places its base or
 * knob. References are tested for null before use, so a part that is not there is skipped while
 * the rest is still set up.
 */
#include "game/hud/HUD.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "game/shared/Captions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SaveManager.h"
#include "game/services/LanguageManager.h"
#include "game/shared/GameSettings.h"

using Tarnkit::LevelManager;
using Tarnkit::LevelSettings;
using PT = LevelSettings::LevelProgressionType;

namespace {

void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
// Switches the whole object that carries the part, so other components on that object go with it.
template <class T>
void ShowPart(T* part, bool on) {
  if (part) part->gameObject()->SetActive(on);
}
void Write(engine::Text* label, const std::string& s) {
  if (label) label->SetText(s);
}
// Null both without a manager and when the manager has no settings, so callers have to test the
// result.
const LevelSettings* Catalogue() {
  const LevelManager* m = LevelManager::Instance;
  return m ? m->levelSettings : nullptr;
}
// A non-negative index into a list of `size` (> 0), cycling both ways.
size_t Cycle(long long i, size_t size) {
  // C++ remainders keep the sign of the dividend, hence the second step: for i = -1 and size 3, -1
  // % 3 is -1, adding 3 gives 2, and the last remainder leaves 2.
  const long long s = static_cast<long long>(size);
  return static_cast<size_t>(((i % s) + s) % s);
}

}  // namespace

// --- HUD

void HUD::Awake() {
  Instance = this;
  UIBehaviourBase::Awake();
}

// Clears the pointer only when it still names this HUD; if another one woke before this one was
// destroyed, its registration stays.
void HUD::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// The defaults are built once and live until the program ends, so the returned reference stays
// usable and callers need no null test.
const Tarnkit::GameSettings& HUD::Settings() const {
  static const Tarnkit::GameSettings kDefaults;
  return gameSettings ? *gameSettings : kDefaults;
}

// At most one display is left on. Selecting a type again runs its Init again, which for the bar
// puts the fill back to zero.
void HUD::SelectDisplay(PT type) {
  if (type == PT::Step) {
    progressionBar.Disable();
    progressionSteps.Init();
  } else if (type == PT::Bar) {
    progressionBar.Init();
    progressionSteps.Disable();
  } else {
    progressionSteps.Disable();
    progressionBar.Disable();
  }
}

void HUD::Open() {
  UIBehaviourBase::Open();
  const LevelSettings* catalogue = Catalogue();
  SelectDisplay(catalogue ? catalogue->levelProgressionTypeOnStartScreen : PT::None);
  const Tarnkit::GameSettings& s = Settings();
  ShowVirtualStick(s.showVirtualStick);
  EnableTwinSticks(s.forceFpsCamera);
  // Init follows ShowVirtualStick and is skipped for a hidden stick, which therefore keeps its
  // last pose.
  if (s.showVirtualStick) virtualStick.Init(s.tutoOnStartScreen == Tarnkit::eTutoOnScreen::VirtualStickTuto);
}

void HUD::GameManager_OnGameStart() {
  const LevelSettings* catalogue = Catalogue();
  SelectDisplay(catalogue ? catalogue->levelProgressionTypeOnGameplay : PT::None);
  const Tarnkit::GameSettings& s = Settings();
  // The same two conditions under which Open started the tutorial; in other cases the stick is
  // left as it is.
  if (s.showVirtualStick && s.tutoOnStartScreen == Tarnkit::eTutoOnScreen::VirtualStickTuto) {
    virtualStick.DisableAnimator();
  }
}

// DoFill swaps the current overlay for the complete one; currentStep itself goes on naming the
// same pin.
void HUD::SetCompleteCurrentStep() {
  if (LevelProgressionStep* step = progressionSteps.currentStep.get()) step->DoFill();
}

std::string HUD::WorldCaption(int world) {
  const std::string number = std::to_string(world);
  std::string format = Tarnkit::LanguageManager::GetText(kWorldCaptionText);
  // Without the table's text the number alone still says which world this is.
  if (format.empty()) return number;
  // Each search resumes behind the number just inserted. With world 12 and "{0}" at index 6, the
  // next search starts at 8.
  for (size_t at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", at + number.size())) {
    format.replace(at, 3, number);
  }
  return format;
}

// --- Level bar

void HUD::ProgressionBar::Init() {
  Show(progressBar.get(), true);
  if (engine::Image* fill = progressBarImage.get()) fill->SetFillAmount(0.0f);
  const LevelManager* manager = LevelManager::Instance;
  const LevelSettings* catalogue = Catalogue();
  // Reads levelProgressionType, not the start-screen or gameplay field that selected the bar, so a
  // visible bar can carry either a world caption or level numbers.
  if (catalogue && catalogue->levelProgressionType == PT::Step) {
    ShowPart(currentLevel.get(), false);
    ShowPart(nextLevel.get(), false);
    ShowPart(worldText.get(), true);
    Write(worldText.get(), WorldCaption(manager ? manager->currentWorldNumber : 1));
    return;
  }
  // The second label is the stored level plus one: at level 7 it reads "8".
  const long long level = Tarnkit::SaveManager::saveContainer.progression.level;
  ShowPart(currentLevel.get(), true);
  ShowPart(nextLevel.get(), true);
  Write(currentLevel.get(), Captions::Get(Caption::LevelFormat, std::to_string(level)));
  Write(nextLevel.get(), std::to_string(level + 1));
  ShowPart(worldText.get(), false);
}

void HUD::ProgressionBar::SetProgression(float _progression) {
  // NaN compares false with both bounds, so std::clamp would let it through into the marker's
  // position; it counts as 0 instead.
  const float p = std::isnan(_progression) ? 0.0f : _progression;
  if (engine::Image* fill = progressBarImage.get()) fill->SetFillAmount(p);
  engine::Image* head = playerHeadImage.get();
  const engine::Transform* s = startTransform.get();
  const engine::Transform* e = endTransform.get();
  // The fill is already set here, so a bar without a marker or without its end points still shows
  // progress.
  if (!head || !s || !e) return;
  const float c = std::clamp(p, 0.0f, 1.0f);
  // Linear interpolation: with ends at x = 100 and x = 500 and c = 0.25, the marker stands at x =
  // 200.
  head->transform()->SetPosition(s->position() + c * (e->position() - s->position()));
}

void HUD::ProgressionBar::Disable() { Show(progressBar.get(), false); }

// --- Step track

void HUD::ProgressionSteps::Init() {
  // The track is shown before the checks below; when one of them returns early, the pins and
  // currentStep stay as they were.
  Show(progressStep.get(), true);
  const LevelManager* manager = LevelManager::Instance;
  const LevelSettings* catalogue = Catalogue();
  if (!manager || !catalogue) return;
  // A world index outside the catalogue (or a step outside its world) builds nothing, as a
  // world with more steps than pins does.
  const int world = manager->currentWorldIndex;
  if (world < 0 || static_cast<size_t>(world) >= catalogue->worldLevels.size()) return;
  const int n = static_cast<int>(catalogue->worldLevels[static_cast<size_t>(world)].subLevels.size());
  const int m = static_cast<int>(stepLevelList.size());
  const int k = manager->currentStepLevelWorldIndex;
  if (m < n || k < 0 || k >= n) return;

  // Walks every pin, not just the first n, so pins left over from a longer world are hidden. With
  // m = 8, n = 5 and k = 2, pins 0 and 1 are filled, 2 becomes current, 3 and 4 stay empty, and 5
  // to 7 are hidden.
  for (int i = 0; i < m; ++i) {
    LevelProgressionStep* pin = stepLevelList[static_cast<size_t>(i)].get();
    if (!pin) continue;
    if (i > n - 1) {
      pin->DoShow(false);
      continue;
    }
    pin->DoShow(true);
    pin->DoEmpty();
    // Steps already passed lose their boss or bonus marker; only the current and later steps reach
    // the switch below.
    if (i < k) {
      pin->DoFill();
      pin->SetNonePin();
      continue;
    }
    if (i == k) {
      currentStep = pin;
      pin->DoFill();
    }
    switch (catalogue->GetLevelTypeOnStepLevel(i)) {
      case LevelSettings::LevelType::Bonus: pin->SetBonusPin(); break;
      case LevelSettings::LevelType::Boss: pin->SetBossPin(); break;
      default: pin->SetNonePin(); break;
    }
  }
  // Assigned outside the loop as well, because the loop skips an empty slot: if slot k is empty,
  // currentStep ends up empty too and does not keep a pin from an earlier track.
  currentStep = stepLevelList[static_cast<size_t>(k)];
  // Has to come after the loop, where DoFill gave this pin the complete overlay; DoCurrent turns
  // that off and the current overlay on.
  if (LevelProgressionStep* current = currentStep.get()) current->DoCurrent();

  if (engine::RectTransform* line = lineTransform.get()) {
    // The length follows the steps of this world, not the pins available: 5 steps give 350 canvas
    // units.
    line->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, kLineWidthPerStep * static_cast<float>(n));
  }
  Write(worldText.get(), WorldCaption(manager->currentWorldNumber));
  // Without any world picture the pictures stay as they are (nothing to cycle through).
  const auto& sprites = catalogue->worldEnvironmentSprites;
  // Also keeps Cycle from taking a remainder by zero.
  if (sprites.empty()) return;
  const long long number = manager->currentWorldNumber;
  // World numbers start at 1 and sprite indices at 0, so number - 1 is this world and number the
  // next. With 3 sprites, world 3 shows index 2 and then wraps to index 0.
  if (engine::Image* here = currentEnvironmentImage.get()) here->SetSprite(sprites[Cycle(number - 1, sprites.size())]);
  if (engine::Image* next = nextEnvironmentImage.get()) next->SetSprite(sprites[Cycle(number, sprites.size())]);
}

void HUD::ProgressionSteps::Disable() { Show(progressStep.get(), false); }

// --- Virtual stick

glm::vec2 HUD::VirtualStick::CanvasPoint(glm::vec2 f) {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // Screen pixels per canvas unit, taken from the height alone. On a 1080 x 2400 screen this is
  // 1.25, so the rest point (0.5, 0.275) becomes (432, 528).
  const float u = h / engine::Canvas::kReferenceHeight;
  return {f.x * w / u, f.y * h / u};
}

void HUD::VirtualStick::ShowVirtualStick(bool _show) { Show(virtualStick.get(), _show); }

// Moves the base only; the knob keeps its offset until MoveStick or InactiveStick sets it.
void HUD::VirtualStick::ActiveStick(glm::vec2 _position) {
  if (engine::CanvasGroup* g = canvasGroup.get()) g->SetAlpha(1.0f);
  if (engine::RectTransform* base = virtualStickTransform.get()) base->SetAnchoredPosition(CanvasPoint(_position));
}

// The offset is measured from where the base stands now, so ActiveStick has to place the base
// before the moves of a drag.
void HUD::VirtualStick::MoveStick(glm::vec2 _position) {
  engine::RectTransform* base = virtualStickTransform.get();
  engine::RectTransform* knob = stickTransform.get();
  if (!base || !knob) return;
  glm::vec2 d = CanvasPoint(_position) - base->anchoredPosition();
  const float r = base->rect().width() * 0.5f;
  const float len = glm::length(d);
  // Shortens the offset to the radius and keeps its direction: with r = 100, (300, 400) has length
  // 500 and becomes (60, 80).
  if (len > r) d *= r / len;
  knob->SetAnchoredPosition(d);
}

void HUD::VirtualStick::InactiveStick() {
  if (engine::CanvasGroup* g = canvasGroup.get()) g->SetAlpha(0.5f);
  if (engine::RectTransform* base = virtualStickTransform.get()) base->SetAnchoredPosition(CanvasPoint(kRest));
  if (engine::RectTransform* knob = stickTransform.get()) knob->SetAnchoredPosition({0.0f, 0.0f});
}

// The rest pose comes first because it sets the alpha to 0.5, which the tutorial then raises to 1.
// Without the tutorial, the hand and the animator are not touched.
void HUD::VirtualStick::Init(bool _showTuto) {
  InactiveStick();
  if (!_showTuto) return;
  if (engine::CanvasGroup* g = canvasGroup.get()) g->SetAlpha(1.0f);
  Show(handTuto.get(), true);
  if (engine::Animator* a = animator.get()) a->SetEnabled(true);
}

void HUD::VirtualStick::DisableAnimator() {
  Show(handTuto.get(), false);
  if (engine::Animator* a = animator.get()) a->SetEnabled(false);
  // Comes last so that the rest pose is written after the animator has been switched off.
  InactiveStick();
}

// --- Twin sticks

void HUD::FpsTwinSticks::EnableTwinSticks(bool _enable) { Show(fpsTwinSticksParent.get(), _enable); }
