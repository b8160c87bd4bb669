// A small lit scene for checking the renderer by eye: camera, light, floor, rows of tiles.
#pragma once

namespace engine {
class Engine;
}

namespace app {

/// Builds the scene into the engine's current scene (use as a scene builder).
void BuildRenderTestScene(engine::Engine& engine);

}  // namespace app
