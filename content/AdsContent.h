// The game's adverts: the build's ads settings, the SDK stand-in started with them, the one
// ads manager of the process, the interstitial at level changes and the rewarded offer of
// the win window.
#pragma once

namespace engine {
class GameObject;
class Text;
}
namespace Framework {
class StateMachineRunner;
}

namespace content {

/// Reads assets/ads.json once, starts the SDK and makes the persistent ads manager (once).
/// A settings file that cannot be read is said on stderr and the game runs without adverts.
void InstallAds();
/// Asks for an interstitial whenever the flow enters its idle state, which every change of
/// level (next, retry, restart) goes through; the manager's pacing decides.
void ShowInterstitialsAtLevelChanges(Framework::StateMachineRunner& runner);
/// Adds the "watch a video: double the reward" button to a win window's panel.
void AddDoubleRewardOffer(engine::GameObject& panel, engine::Text* rewardLabel);

}  // namespace content
