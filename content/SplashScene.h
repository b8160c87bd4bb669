// The splash scene (build index 0): the boot overlay, the boot loader with the build
// settings, the loading screen, and the controller that starts the first loading.
#pragma once

namespace engine {
class Engine;
}

namespace content {

/// Scene builder of the splash scene.
void BuildSplashScene(engine::Engine& engine);
/// What a run does before its first frame: resumes any pause, loads the splash scene and
/// sets the default frame rate (which the splash's Loader then overrides).
void Boot(engine::Engine& engine);

}  // namespace content
