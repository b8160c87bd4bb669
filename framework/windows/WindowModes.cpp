/*
 * Turns the open and close modes into text spelled like their enumerators.
 */
#include "framework/windows/WindowModes.h"

namespace Framework {

const char* ToString(WindowOpenMode mode) { return mode == WindowOpenMode::Single ? "Single" : "Overlay"; }

const char* ToString(WindowCloseMode mode) {
  return mode == WindowCloseMode::UserControlled ? "UserControlled" : "NonUserControlled";
}

}  // namespace Framework
