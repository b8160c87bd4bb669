// The build identity, a data asset filled in by the team: the title, the store identity and
// the frame rate the boot loader applies.
#pragma once

#include <string>

namespace engine {
class Image2D;
}

namespace Tarnkit {

struct BuildSettings {
  const engine::Image2D* gameIcon = nullptr;  ///< not read at run time
  std::string gameName = "Write Name Here";   ///< the start screen's title
  std::string companyName = "Vennick Games";  ///< not read at run time
  std::string bundleID = "com.company.game";  ///< not read at run time
  std::string gameVersion = "0.1";            ///< not read at run time
  int targetFPS = 60;                         ///< applied by the boot loader (Loader)
};

}  // namespace Tarnkit
