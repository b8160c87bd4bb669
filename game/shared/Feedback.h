// What the arena and the fights tell the player's ears and hands: named sound effects and
// haptic pulses. The arena and combat code come before the sound and haptic services in the
// build, so they raise these through here; the game installs the services' players at
// start-up. Nothing installed: silence (tests of the arena alone).
#pragma once

#include <functional>
#include <string>

namespace Tarnkit {

class Feedback {
 public:
  /// The haptic kinds, with the haptic service's numbers.
  enum class Haptic { Selection = 0, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, None };

  /// The effect names the game raises; the sound settings give each its clip.
  struct Sounds {
    static constexpr const char* kCapture = "Capture";
    static constexpr const char* kSnap = "Snap";
    static constexpr const char* kBounce = "Bounce";  ///< the group against a wall
    static constexpr const char* kShot = "Shot";
    static constexpr const char* kHit = "Hit";
    static constexpr const char* kDeath = "Death";
    static constexpr const char* kFightWon = "FightWon";
    static constexpr const char* kFightLost = "FightLost";
    static constexpr const char* kCoinBurst = "CoinBurst";
    static constexpr const char* kCoinArrival = "CoinArrival";
    static constexpr const char* kWin = "Win";
    static constexpr const char* kLose = "Lose";
    static constexpr const char* kButton = "Button";
  };

  using SoundPlayer = std::function<void(const std::string& name)>;
  /// (kind, repeat delay in game seconds; 0 means every request plays)
  using HapticPlayer = std::function<void(Haptic type, float repeatDelay)>;

  static void SetSoundPlayer(SoundPlayer player) { _sound = std::move(player); }
  static void SetHapticPlayer(HapticPlayer player) { _haptic = std::move(player); }

  static void Sound(const std::string& name) {
    if (_sound) _sound(name);
  }
  /// One pulse; with `repeatDelay` > 0, at most one per that many seconds of game time.
  static void Pulse(Haptic type, float repeatDelay = 0.0f) {
    if (_haptic) _haptic(type, repeatDelay);
  }

 private:
  static inline SoundPlayer _sound;
  static inline HapticPlayer _haptic;
};

}  // namespace Tarnkit
