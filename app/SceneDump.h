// The scene as text for scripts, bug reports and checks: one JSON object per line, one line
// per scene object, in hierarchy order (each root, then its children depth first).
//
//   {"path":"HUD/ProgressionSteps/Pins/Step1","active":true,"layer":0,
//    "position":[270.0,735.0,0.0],"scale":[0.5,0.5,0.5],"rect":[255.0,720.0,30.0,30.0]}
//
// Keys, always: `path` (object names from the root joined by "/"), `active` (active in the
// hierarchy), `layer`, `position` and `scale` (world; a screen canvas's world is screen
// pixels). Where they apply: `rect` ([x, y, width, height] of the object's rectangle on the
// screen, in pixels from the lower-left corner), `alpha` (its canvas group's), `text` (a
// label's string as shown), `fill` (a filled image's fill amount), `sprite` (the name of an
// image's picture), `on` (a toggle's state), `playing` and `particles` (a particle system's
// state and live count). Scripts rely on these names: keep them.
#pragma once

#include <ostream>
#include <string>

namespace engine {
class Scene;
}

namespace app {

class SceneDump {
 public:
  static void Write(const engine::Scene& scene, std::ostream& out);
  /// False, with the reason, when the file cannot be written.
  static bool WriteFile(const engine::Scene& scene, const std::string& path, std::string* error);
};

}  // namespace app
