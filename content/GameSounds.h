// The game's sounds, synthesised at start-up (no sound files): one effect per event the
// player should hear, each normalised to the same short-term loudness, and the music loop.
// Also installs the sound and haptic services every scene plays through.
#pragma once

#include <memory>

namespace engine {
class AudioClip;
}
namespace Tarnkit {
class SoundSettings;
}

namespace content {

/// Every effect's short-term loudness (RMS of the loudest 50 ms); peaks stay under 0.9.
inline constexpr float kEffectLoudness = 0.2f;

/// The effect list, built once: Capture, Snap, Bounce, Shot, Hit, Death, FightWon,
/// FightLost, CoinBurst, CoinArrival, Win, Lose, Button, WindowOpen, ToggleClick.
Tarnkit::SoundSettings& GameSoundSettings();
/// The menu and play music, one seamless loop.
std::shared_ptr<engine::AudioClip> MusicLoop();

/// Makes the persistent sound object (audio source, sound manager, music player) once, and
/// routes the arena's, the fights', the windows' and the buttons' sounds and pulses to the
/// services, which read the save's switches on every request.
void InstallGameSounds();

}  // namespace content
