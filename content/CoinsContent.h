// The coin counter and the world coins as a designer sets them up: the counter's canvas in
// the safe area's top-right corner (the "WalletLayer" node the end states hide and show),
// its 30 burst pieces, the gold coin template, the coin manager, and the camera controller
// and manager on the gameplay camera rig. Also the wiring: a won level's reward shown as
// coins flying into the counter, and the counter following every change of the saved total.
#pragma once

namespace engine {
class GameObject;
class Transform;
struct ObjectTemplate;
}  // namespace engine
namespace Tarnkit {
class LevelManager;
}

namespace content {

/// The counter: its own canvas over the flow's windows (the coins land in it while the win
/// window shows).
engine::GameObject* BuildCurrencyHud();
/// A gold disc with a rigid body and a box collider, shrinking as it nears the camera.
const engine::ObjectTemplate& CoinTemplate();
/// The camera controller and manager on `rig` (the controller names the rig's camera).
void AddCameraControl(engine::GameObject* rig);
/// The coin manager; on a win it bursts the level's reward from the player's group and
/// flies it into the counter; win and loss sound and pulse.
void BuildCoinManager(Tarnkit::LevelManager& levelManager);

}  // namespace content
