/*
 * Answers the screens around a level by queuing taps, one decision per frame. Step runs its checks
 * in a fixed order, and the first that applies claims the frame: a tap to release, a running load,
 * an unplayable level's button, the end-game window, the menu. The checks share the counter _seen,
 * which delays a tap until a screen has been up for a while.
 */
#include "app/FlowPlayer.h"

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "framework/loading/LoadingManager.h"
#include "framework/ui/CanvasTouchHitTest.h"
#include "framework/ui/TouchArea.h"
#include "framework/ui/UINode.h"
#include "framework/windows/WindowManager.h"
#include "game/flow/EndGameWindow.h"
#include "game/flow/MenuStateBehaviour.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UnplayableLevel.h"

namespace app {

namespace {

EndGameWindow* OpenEndGameWindow() {
  for (Framework::Window* w : Framework::WindowManager::openWindows()) {
    if (auto* end = dynamic_cast<EndGameWindow*>(w)) return end;
  }
  return nullptr;
}

std::optional<glm::vec2> CentreOf(engine::GameObject* go) {
  auto* rect = go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
  glm::vec2 corners[4];
  if (!rect || !rect->GetScreenCorners(corners)) return std::nullopt;
  // Indices 0 and 2 are taken as opposite corners, so their midpoint is the centre even of a
  // turned rectangle.
  return (corners[0] + corners[2]) * 0.5f;
}

// A free spot of the menu's touch area: the screen's middle, else a little below it.
std::optional<glm::vec2> MenuSpot(const Framework::TouchArea& area) {
  const glm::vec2 size(engine::Screen::width(), engine::Screen::height());
  // On a screen 1000 pixels high this tries 500, 400, 600, then 300.
  for (float y : {0.5f, 0.4f, 0.6f, 0.3f}) {
    const glm::vec2 p(size.x * 0.5f, size.y * y);
    if (Framework::CanvasTouchHitTest::Hit(area, p)) return p;
  }
  return std::nullopt;
}

}  // namespace

void FlowPlayer::Tap(glm::vec2 pixel) {
  engine::Input::QueuePointerDown(pixel);
  _release = pixel;
  // Starting the count again spaces repeated taps: a screen that stays up is pressed again only
  // after another full look.
  _seen = 0;
}

bool FlowPlayer::Step() {
  // Comes before every other check, so a press is released even if loading began in between.
  if (_release) {
    engine::Input::QueuePointerUp(*_release);
    _release.reset();
    return true;
  }
  const Framework::LoadingManager* loading = Framework::LoadingManager::Instance();
  if (loading && loading->isLoading()) {
    _seen = 0;
    return true;
  }
  // A level that cannot be played: read its panel, then go on to the next.
  const Tarnkit::LevelManager* manager = Tarnkit::LevelManager::Instance;
  if (const Tarnkit::UnplayableLevel* unplayable = manager ? manager->CurrentUnplayable() : nullptr) {
    engine::Button* next = unplayable->nextButton.get();
    if (next && next->gameObject()->activeInHierarchy() && !manager->stats().ended() &&
        Framework::WindowManager::openWindows().empty()) {
      // Counting from 0, 29 calls only wait and the 30th taps.
      if (++_seen < kLookFrames) return true;
      if (const auto p = CentreOf(next->gameObject())) Tap(*p);
      return true;
    }
  }
  if (EndGameWindow* window = OpenEndGameWindow()) {
    if (++_seen < kLookFrames) return true;
    engine::Button* button = window->m_endGameButton.get();
    // Pressed once: the button hides while the coins are collected and the level changes.
    if (button && !button->gameObject()->activeInHierarchy()) return true;
    // Without a button there is no centre and no tap, yet the frame stays claimed while the window
    // is open.
    if (const auto p = CentreOf(button ? button->gameObject() : nullptr)) Tap(*p);
    return true;
  }
  Framework::UINode* node = Framework::UINode::Find(MenuStateBehaviour::kMenuTouchArea);
  auto* area = dynamic_cast<Framework::TouchArea*>(node);
  if (area && area->gameObject()->activeInHierarchy() && Framework::WindowManager::openWindows().empty()) {
    if (++_seen < kLookFrames) return true;
    if (const auto p = MenuSpot(*area)) Tap(*p);
    return true;
  }
  _seen = 0;
  return false;
}

}  // namespace app
