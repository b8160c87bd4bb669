/*
 * Opens windows by id. A request passes the template and parent lookups, then closes the other
 * windows in Single mode, then finds or makes the instance, and only then runs Initialize, Open
 * and the optional push on the stack. Instances are kept by weak handle, so one destroyed
 * elsewhere is simply made again at the next request.
 */
#include "framework/windows/WindowDirectory.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "framework/windows/WindowManager.h"

namespace Framework {

void WindowDirectory::RegisterWindow(const std::string& windowId, engine::ObjectTemplate windowTemplate) {
  _templates[windowId] = std::move(windowTemplate);
}

// Null both for an id never opened and for an instance since destroyed; OpenWindow treats the two
// alike and instantiates.
Window* WindowDirectory::FindWindow(const std::string& windowId) const {
  auto it = _instances.find(windowId);
  return it == _instances.end() ? nullptr : it->second.get();
}

Window* WindowDirectory::OpenWindow(const std::string& windowId, const std::string& parentNodeId,
                                    WindowOpenMode mode, const ParameterContainer* parameters,
                                    const WindowOpenOptions& options) {
  auto t = _templates.find(windowId);
  if (t == _templates.end()) {
    std::fprintf(stderr, "window '%s' is not in the window directory\n", windowId.c_str());
    return nullptr;
  }
  UINode* parent = UINode::Find(parentNodeId);
  if (!parent) {
    std::fprintf(stderr, "window '%s': no parent UI node '%s'\n", windowId.c_str(), parentNodeId.c_str());
    return nullptr;
  }
  // Runs after both lookups, so an unknown id or missing parent closes nothing. The requested
  // window is closed as well if it was open, without animation.
  if (mode == WindowOpenMode::Single) WindowManager::CloseAllWindows(false, WindowCloseMode::NonUserControlled);

  Window* window = FindWindow(windowId);
  const bool refreshed = window != nullptr;
  if (window) {
    // An instance is reused under whichever parent this call names, so it may have to move.
    if (window->transform()->parent() != parent->transform()) window->transform()->SetParent(parent->transform(), false);
  } else {
    engine::GameObject* root = engine::Instantiate(t->second, parent->transform());
    window = root->GetComponent<Window>();
    if (!window) {
      std::fprintf(stderr, "window '%s': its template '%s' has no Window on its root\n", windowId.c_str(),
                   t->second.name.c_str());
      engine::DestroyImmediate(root);
      return nullptr;
    }
    // Stored only once the Window component is found; a template without one leaves no entry
    // behind.
    _instances[windowId] = window;
  }
  window->SetId(windowId);
  window->gameObject()->SetActive(true);

  static const ParameterContainer kNoParameters;
  // Initialize and Open are virtual and may destroy the window; the handle shows that, where the
  // raw pointer would dangle.
  engine::Ref<Window> handle(window);
  const bool ok = window->Initialize(mode, parameters ? *parameters : kNoParameters, refreshed);
  if (!handle) return nullptr;
  if (!ok) {
    std::fprintf(stderr, "window '%s' refused to initialise (a required parameter is missing)\n", windowId.c_str());
    // In Overlay mode a reused window may already be open; refusing the new parameters then leaves
    // it showing.
    if (!window->IsOpen()) window->gameObject()->SetActive(false);
    return nullptr;
  }
  window->Open(options.analyticsSource, options.playSound, options.animate);
  if (!handle) return nullptr;
  // Must follow Open, since PushOnStack ignores a window that is not open.
  if (options.addToStack) WindowManager::PushOnStack(window);
  return window;
}

Window* WindowDirectory::Open(const std::string& windowId, const std::string& parentNodeId, WindowOpenMode mode,
                              const ParameterContainer* parameters, const WindowOpenOptions& options) {
  WindowDirectory* d = Instance();
  if (!d) {
    std::fprintf(stderr, "no window directory in the scene: window '%s' not opened\n", windowId.c_str());
    return nullptr;
  }
  return d->OpenWindow(windowId, parentNodeId, mode, parameters, options);
}

}  // namespace Framework
