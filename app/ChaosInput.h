// Random input for soak runs (--chaos SEED): taps and drags anywhere on the screen and
// presses of the back button, mixed into whatever else drives the game (the bot), the way
// a restless player would. It also prints the process's resident memory as each level ends
//   chaos: level 3 finished, rss 181234 kB
// so a script can see whether memory grows from level to level.
#pragma once

#include <random>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace app {

class ChaosInput : public engine::Behaviour {
 public:
  /// Starts the generator; the same seed gives the same input at the same frames.
  void Seed(unsigned int seed) { _random.seed(seed); }

  static constexpr int kTapOneIn = 40;        ///< chance per idle frame of a tap
  static constexpr int kDragOneIn = 120;      ///< of a drag lasting a few frames
  static constexpr int kBackOneIn = 600;      ///< of a back-button press
  /// A window left open this long (the options, the shop) is closed with the back
  /// button, as a player would at last; the end-game windows are the bot's to answer.
  static constexpr int kWindowPatienceFrames = 240;

  void Update() override;

  /// The process's resident memory in kB (from /proc), or 0 where that cannot be read.
  static long ResidentKilobytes();

 private:
  bool OneIn(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_random) == 0; }
  glm::vec2 AnyPixel();
  void ReportFinishedLevels();

  std::mt19937 _random{1};
  enum class Gesture { None, Tap, Drag, Back };
  Gesture _gesture = Gesture::None;
  int _gestureFrames = 0;
  glm::vec2 _at{0.0f};
  int _windowFrames = 0;
  int _levelsReported = 0;
};

}  // namespace app
