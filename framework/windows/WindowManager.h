// The open windows and the window stack, and closing them all at once.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "framework/windows/WindowModes.h"

namespace Framework {

class Window;

class WindowManager {
 public:
  /// Closes every open window, the last opened first.
  static void CloseAllWindows(bool animate = false, WindowCloseMode mode = WindowCloseMode::NonUserControlled);
  /// Open windows in the order they were opened.
  static std::vector<Window*> openWindows();
  /// Windows opened onto the stack (the back button closes the top one), bottom first.
  static std::vector<Window*> windowStack();
  static Window* topOfStack();
  /// Puts an open window on top of the stack (once); it leaves when it closes.
  static void PushOnStack(Window* window);
  /// Forgets every window (between tests, or when a whole UI is rebuilt).
  static void Reset();

 private:
  friend class Window;
  static void Opened(Window* window);
  static void Closed(Window* window);
  static void Prune();
  static inline std::vector<engine::Ref<Window>> _open;
  static inline std::vector<engine::Ref<Window>> _stack;
};

}  // namespace Framework
