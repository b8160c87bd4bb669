// The gameplay HUD as a designer lays it out: the level bar and the step track at the top
// (below the pause and restart buttons, clear of the coin box), the virtual stick with its
// hand tutorial, and the twin sticks; its own canvas under the flow's windows. Also the
// end-of-level confetti, a canvas of its own over the windows.
#pragma once

#include <string>

namespace engine {
class GameObject;
class Image2D;
}
namespace Tarnkit {
struct GameSettings;
}
namespace Tarnkit::Utils {
class EndGameParticles;
}

namespace content {

/// Builds the HUD (closed until play starts) with `pins` pins on its step track, the most
/// steps a world of the catalogue has; `settings` must outlive the scene.
engine::GameObject* BuildGameplayHud(const Tarnkit::GameSettings* settings, int pins);
/// A picture of assets/hud (`name` without ".png"), loaded once per process; null when missing.
const engine::Image2D* HudPicture(const std::string& name);
/// Builds the confetti that plays while the win window shows.
Tarnkit::Utils::EndGameParticles* BuildEndGameParticles();

}  // namespace content
