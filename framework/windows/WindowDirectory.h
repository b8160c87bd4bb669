// The window directory: window ids mapped to window templates; opens a window under a
// parent UI node in an open mode, reusing the instance made the first time.
#pragma once

#include <map>
#include <string>

#include "engine/core/ObjectTemplate.h"
#include "framework/SingleInstance.h"
#include "framework/windows/ParameterContainer.h"
#include "framework/windows/Window.h"
#include "framework/windows/WindowModes.h"

namespace Framework {

struct WindowOpenOptions {
  bool addToStack = false;  ///< the back button may close it
  bool playSound = true;
  bool animate = true;      ///< also needs Window::animationsAllowed()
  std::string analyticsSource;
};

class WindowDirectory : public SingleInstance<WindowDirectory> {
 public:
  /// Maps `windowId` to a template whose root carries a Window component (replaces).
  void RegisterWindow(const std::string& windowId, engine::ObjectTemplate windowTemplate);
  bool HasWindow(const std::string& windowId) const { return _templates.count(windowId) > 0; }

  /// Opens `windowId` under the UI node `parentNodeId`: Single closes every open window
  /// first; the instance is made on first use and reused later (Initialize then gets
  /// refreshed = true). Returns the open window, or null, with a message on stderr, for an
  /// unknown id, a missing parent node, a template without a Window, or a window that
  /// refused to initialise (it is left closed). `parameters` may be null.
  Window* OpenWindow(const std::string& windowId, const std::string& parentNodeId, WindowOpenMode mode,
                     const ParameterContainer* parameters = nullptr, const WindowOpenOptions& options = {});
  /// The instance made for `windowId` (open or closed), or null.
  Window* FindWindow(const std::string& windowId) const;

  /// OpenWindow on the published directory; null with a message when there is none.
  static Window* Open(const std::string& windowId, const std::string& parentNodeId, WindowOpenMode mode,
                      const ParameterContainer* parameters = nullptr, const WindowOpenOptions& options = {});

 private:
  std::map<std::string, engine::ObjectTemplate> _templates;
  std::map<std::string, engine::Ref<Window>> _instances;
};

}  // namespace Framework
