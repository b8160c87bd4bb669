#include "app/ChaosInput.h"

#include <cstdio>
#include <fstream>

#include <unistd.h>

#include "app/LevelReporter.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "framework/windows/WindowManager.h"
#include "game/flow/EndGameWindow.h"

namespace app {

namespace {

// A window the bot does not answer (anything but the end-game windows).
bool OtherWindowOpen() {
  for (Framework::Window* w : Framework::WindowManager::openWindows()) {
    if (!dynamic_cast<EndGameWindow*>(w)) return true;
  }
  return false;
}

}  // namespace

long ChaosInput::ResidentKilobytes() {
  // statm: total and resident size in pages.
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

glm::vec2 ChaosInput::AnyPixel() {
  std::uniform_real_distribution<float> x(0.0f, static_cast<float>(engine::Screen::width()));
  std::uniform_real_distribution<float> y(0.0f, static_cast<float>(engine::Screen::height()));
  return {x(_random), y(_random)};
}

void ChaosInput::ReportFinishedLevels() {
  const auto* reporter = gameObject()->GetComponent<LevelReporter>();
  if (!reporter || reporter->levelsFinished == _levelsReported) return;
  _levelsReported = reporter->levelsFinished;
  std::printf("chaos: level %d finished, rss %ld kB\n", _levelsReported, ResidentKilobytes());
  std::fflush(stdout);
}

void ChaosInput::Update() {
  using engine::Input;
  using engine::Key;
  ReportFinishedLevels();
  _windowFrames = OtherWindowOpen() ? _windowFrames + 1 : 0;

  switch (_gesture) {
    case Gesture::Tap:
      Input::QueuePointerUp(_at);
      _gesture = Gesture::None;
      return;
    case Gesture::Drag:
      _at += glm::vec2(std::uniform_real_distribution<float>(-60.0f, 60.0f)(_random),
                       std::uniform_real_distribution<float>(-60.0f, 60.0f)(_random));
      if (--_gestureFrames > 0) {
        Input::QueuePointerMove(_at);
      } else {
        Input::QueuePointerUp(_at);
        _gesture = Gesture::None;
      }
      return;
    case Gesture::Back:
      Input::QueueKeyUp(Key::Escape);
      _gesture = Gesture::None;
      return;
    case Gesture::None:
      break;
  }

  if (_windowFrames > kWindowPatienceFrames || OneIn(kBackOneIn)) {
    Input::QueueKeyDown(Key::Escape);
    _gesture = Gesture::Back;
    _windowFrames = 0;
    return;
  }
  // A new touch only while the pointer is free, so a swipe of the bot's is not cut short
  // every time; the bot still finds its throws scattered now and then.
  if (Input::GetPointer()) return;
  if (OneIn(kTapOneIn)) {
    _at = AnyPixel();
    Input::QueuePointerDown(_at);
    _gesture = Gesture::Tap;
  } else if (OneIn(kDragOneIn)) {
    _at = AnyPixel();
    Input::QueuePointerDown(_at);
    _gesture = Gesture::Drag;
    _gestureFrames = std::uniform_int_distribution<int>(2, 8)(_random);
  }
}

}  // namespace app
