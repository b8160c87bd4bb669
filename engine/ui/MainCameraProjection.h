// Puts world-space canvases (labels, health bars) on screen through the main camera.
#pragma once

namespace engine {

/// Sets the default projection of world-space canvases to Camera::main(): whichever camera
/// is main at draw time. Points behind the camera come back with depth <= 0 (hidden).
void UseMainCameraForWorldCanvases();

}  // namespace engine
