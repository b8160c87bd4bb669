#include "content/FirstLaunchTutorial.h"

#include <cmath>

#include "content/FightPreview.h"
#include "content/FlowData.h"
#include "content/HudTemplate.h"
#include "content/Layers.h"
#include "content/Texts.h"
#include "content/ScreenLayout.h"
#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "game/arena/HandUI.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SaveManager.h"
#include "game/shared/Team.h"

namespace content {

using engine::GameObject;
using namespace ui;

namespace {

constexpr int kTutorialCanvasOrder = 6;  // over the HUD, under the flow's buttons and windows
constexpr float kHandSize = 190.0f;
// From the picture's fingertip (a little right of its left third, near its top) to its centre.
constexpr glm::vec2 kFingertipToCentre{0.13f * kHandSize, -0.39f * kHandSize};
constexpr glm::vec2 kHintSize{840.0f, 84.0f};  // within the narrowest phone's 888 units

bool Done(const char* key) { return engine::PlayerPrefs::GetInt(key, 0) == 1; }

}  // namespace

void FirstLaunchTutorial::Start() {
  if (hand) hand->SetActive(false);
  if (hint) hint->SetActive(false);
}

// The level stands once the level manager has made it (on its first frame).
void FirstLaunchTutorial::Decide() {
  Tarnkit::LevelManager* lm = Tarnkit::LevelManager::Instance;
  if (!lm || lm->registeredTileCount() == 0) return;
  _decided = true;
  _swipe = Tarnkit::SaveManager::saveContainer.progression.level == 1 && !Done(kSwipeDoneKey);
  if (!Done(kFightDoneKey)) {
    for (Tile* t : engine::Engine::Current()->scene().FindObjectsOfType<Tile>()) {
      _fight = _fight || (t->Team() && t->Team()->IsEnemy() && lm->IsRegistered(t));
    }
  }
  const std::string line = Tx(_swipe ? TextId::kCaptureWhiteTiles : TextId::kAttackRedWhenHigher);
  for (engine::Text* text : {hintText, hintShadow}) {
    if (text) text->SetText(line);
  }
}

void FirstLaunchTutorial::Animate() {
  _clock = std::fmod(_clock + engine::Time::unscaledDeltaTime(), kCycle);
  const bool pressed = _clock >= kPressAt && _clock < kReleaseAt;
  const float t = glm::clamp((_clock - kPressAt) / (kReleaseAt - kPressAt), 0.0f, 1.0f);
  const float eased = t * t * (3.0f - 2.0f * t);
  Rect(hand)->SetAnchoredPosition(handFrom + glm::vec2(0.0f, kSlide * eased));
  handImage->SetSprite(pressed ? closedHand : openedHand);
  hand->transform()->SetLocalScale(glm::vec3(pressed ? 0.88f : 1.0f));
}

void FirstLaunchTutorial::Update() {
  if (!_decided) Decide();
  if (!_decided || !(_swipe || _fight)) return;
  Tarnkit::LevelManager* lm = Tarnkit::LevelManager::Instance;
  // Won: the lesson is learnt for good.
  if (lm && lm->stats().ended() && lm->stats().won && !_recorded) {
    _recorded = true;
    if (_swipe) engine::PlayerPrefs::SetInt(kSwipeDoneKey, 1);
    if (_fight) engine::PlayerPrefs::SetInt(kFightDoneKey, 1);
    engine::PlayerPrefs::Save();
  }
  const bool playing = Flow().stateMachine.currentState() == &Flow().inGame && lm && !lm->stats().ended();
  _thrown = _thrown || PlayerTileGroup::_moving;
  if (hint) hint->SetActive(playing);
  const bool showHand = playing && _swipe && !_thrown && handImage;
  if (hand) hand->SetActive(showHand);
  if (!showHand) return;
  // The player's own press: the hand goes with the finger until the release.
  const bool onFinger = handOnFinger && engine::Input::GetPointer();
  if (onFinger && !handOnFinger->enabled()) {
    const float pixelsPerUnit = static_cast<float>(engine::Screen::height()) / 1920.0f;
    handOnFinger->offSet = glm::vec3(kFingertipToCentre * pixelsPerUnit, 0.0f);
    handOnFinger->SetEnabled(true);
    handImage->SetSprite(closedHand);
    hand->transform()->SetLocalScale(glm::vec3(1.0f));
  }
  if (handOnFinger && !onFinger && handOnFinger->enabled()) {
    handOnFinger->SetEnabled(false);
    _clock = 0.0f;  // the demonstration starts again from its first place
  }
  if (!onFinger) Animate();
}

FirstLaunchTutorial* BuildFirstLaunchTutorial(bool stickSteering) {
  GameObject* root = GameObject::CreateWith<engine::RectTransform>("TutorialCanvas");
  root->SetLayer(Layers::kUI);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(kTutorialCanvasOrder);
  canvas->raycasting = false;  // hints are only read: presses go on to the arena and the buttons
  GameObject* safe = ScreenLayout::MakeSafeArea(root->transform());
  auto* tutorial = root->AddComponent<FirstLaunchTutorial>();

  // The hint line in the middle of the bottom band, where the menu's buttons were, or, a
  // little lower, just over the stick's ring at rest, at the top of the band.
  const glm::vec2 size = stickSteering ? glm::vec2(kHintSize.x, 60.0f) : kHintSize;
  const float ringTop = ScreenLayout::kStickRestHeight + ScreenLayout::kStickDiameter * 0.5f;
  const float hintY = stickSteering ? ringTop + size.y * 0.5f : ScreenLayout::kBottomBand * 0.5f;
  GameObject* hint = Box("Hint", safe->transform(), {0.5f, 0.0f}, {0.0f, hintY}, size);
  Plate(hint, palette::kBand, 40.0f)->SetRaycastTarget(false);
  tutorial->hint = hint;
  tutorial->hintText =
      ShadowLabel(Stretch("Text", hint->transform()), Tx(TextId::kCaptureWhiteTiles), stickSteering ? 34.0f : 38.0f);
  tutorial->hintShadow = ShadowOf(tutorial->hintText);

  BuildFightPreview(root->transform());
  if (stickSteering) return tutorial;
  // The hand swipes up from just over the bottom band, across the lower part of the arena.
  tutorial->handFrom = {40.0f, ScreenLayout::kBottomBand + 60.0f};
  GameObject* hand = Box("TutorialHand", safe->transform(), {0.5f, 0.0f}, tutorial->handFrom, glm::vec2(kHandSize));
  tutorial->hand = hand;
  tutorial->handImage = Fill(hand, glm::vec4(1.0f));
  tutorial->handImage->SetRaycastTarget(false);
  tutorial->openedHand = engine::Sprite{HudPicture("hand"), {}};
  tutorial->closedHand = engine::Sprite{HudPicture("hand_pressed"), {}};
  if (!tutorial->closedHand.texture) tutorial->closedHand = tutorial->openedHand;
  tutorial->handImage->SetSprite(tutorial->openedHand);
  auto* onFinger = hand->AddComponent<HandUI>();
  onFinger->openedHand = tutorial->openedHand;
  onFinger->closedHand = tutorial->closedHand;
  onFinger->SetEnabled(false);
  tutorial->handOnFinger = onFinger;
  return tutorial;
}

}  // namespace content
