// The testers' hidden debug console on the menu: an invisible trigger in the menu's top
// left corner and the panel it opens from its eleventh press on.
#pragma once

namespace engine {
class Transform;
}

namespace content {

/// Builds the trigger under `menu` and the (inactive) panel on top of `canvas`.
void BuildDebugConsole(engine::Transform* menu, engine::Transform* canvas);

}  // namespace content
