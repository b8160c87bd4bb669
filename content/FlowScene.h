// The game flow's objects in the gameplay scene: the state machine's runner and state
// behaviours, the game controller, the window directory, the back button, and the canvas
// with the UI nodes "Menu", "MenuTouchArea", "GameplayLayer", "Gameplay" and "MainMenu";
// and the coin counter, its own canvas, which is the node "WalletLayer".
#pragma once

namespace engine {
class Transform;
}

namespace content {

/// Builds them; the machine, values and levels are the process-wide FlowData. Returns the
/// "GameplayLayer" node, shown only in play, for the play HUD's other parts (the stick).
engine::Transform* BuildFlowObjects();

}  // namespace content
