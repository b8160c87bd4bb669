// How a window is opened and why it is closed.
#pragma once

namespace Framework {

enum class WindowOpenMode {
  Single,   ///< every open window is closed first
  Overlay,  ///< opens over the windows already open
};

enum class WindowCloseMode {
  UserControlled,     ///< the player closed it (a close button, the back button)
  NonUserControlled,  ///< the game closed it (a state change, closing all windows)
};

const char* ToString(WindowOpenMode mode);
const char* ToString(WindowCloseMode mode);

}  // namespace Framework
