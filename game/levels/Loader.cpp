/*
 * Passes the build settings' frame rate to the application on start, or logs the rate that stays
 * in force when there are no settings.
 */
#include "game/levels/Loader.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"

namespace Tarnkit {

void Loader::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void Loader::Start() { LoadGameScene(); }

void Loader::LoadGameScene() {
  if (isGameLoaded) return;
  // Set before the settings are checked, so a first call without them counts too and the message
  // is not repeated.
  isGameLoaded = true;
  if (!buildSettings) {
    std::fprintf(stderr, "Loader on '%s': no build settings; the frame rate stays %d\n", name().c_str(),
                 engine::Application::targetFrameRate());
    return;
  }
  engine::Application::SetTargetFrameRate(buildSettings->targetFPS);
}

}  // namespace Tarnkit
