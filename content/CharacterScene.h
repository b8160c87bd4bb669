// The character demo: a capsule character built from primitives, steered with the on-screen
// stick relative to a turned camera that follows it, idling and running by its speed, with
// dust puffs from a pool while it runs.
#pragma once

namespace engine {
class Engine;
}

namespace content {

/// Registers the demo as scene 0 and loads it.
void BuildCharacterDemo(engine::Engine& engine);

}  // namespace content
