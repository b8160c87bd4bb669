// The gameplay scene: save manager, camera, light, the level manager with its container,
// the steering UI and the flow states that follow a level's end.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace content {

constexpr int kSplashSceneIndex = 0;
constexpr int kGameplaySceneIndex = 1;

/// Choices made before the game starts (command line, settings).
struct GameConfig {
  std::string catalogue = "catalogue.json";  ///< or "catalogue_worlds.json"
  bool joystick = false;                      ///< steer with the on-screen stick, not swipes
};

/// Loads the level library for `config` (once per process; again after a new config).
void ConfigureGame(const GameConfig& config);
/// Registers the game's scenes with the engine.
void RegisterScenes(engine::Engine& engine);
/// Scene builder of the gameplay scene.
void BuildGameplayScene(engine::Engine& engine);

}  // namespace content
