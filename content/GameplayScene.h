// The gameplay scene: save manager, camera, light, the level manager with its container,
// the steering UI and the game flow's objects (menu, states, windows).
#pragma once

#include <string>

namespace engine {
class Engine;
}
namespace Tarnkit {
class LevelSettings;
struct GameSettings;
}

namespace content {

constexpr int kSplashSceneIndex = 0;
constexpr int kGameplaySceneIndex = 1;

/// Choices made before the game starts (command line, settings).
struct GameConfig {
  std::string catalogue = "catalogue.json";  ///< or "catalogue_worlds.json"
  bool joystick = false;                      ///< steer with the on-screen stick, not swipes
  std::string gameSettings = "game_settings.json";  ///< the presentation switches, under assets/
};

/// Loads the level library for `config` (once per process; again after a new config).
void ConfigureGame(const GameConfig& config);
/// ConfigureGame with the last config, unless a library is loaded already.
void EnsureGameConfigured();
/// The catalogue the level manager plays from (configuring the game first if need be).
Tarnkit::LevelSettings* GameLevelSettings();
/// The presentation switches the HUD reads (the defaults when the asset could not be read).
const Tarnkit::GameSettings& GameSettingsInUse();
/// Registers the game's scenes with the engine: the splash (0) and the gameplay (1).
void RegisterScenes(engine::Engine& engine);
/// Scene builder of the gameplay scene.
void BuildGameplayScene(engine::Engine& engine);

}  // namespace content
