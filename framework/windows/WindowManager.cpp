/*
 * Keeps two lists of weak handles, the open windows and the back stack, both ordered oldest first.
 * Window reports to them through Opened and Closed, and closing drops a window from both.
 */
#include "framework/windows/WindowManager.h"

#include <algorithm>

#include "framework/windows/Window.h"

namespace Framework {

namespace {
template <class List>
void Erase(List& list, const Window* w) {
  // Dead handles go as well, so passing null, as Prune does, removes just those.
  std::erase_if(list, [w](const engine::Ref<Window>& r) { return !r || r.get() == w; });
}
template <class List>
std::vector<Window*> Live(const List& list) {
  std::vector<Window*> out;
  for (const auto& r : list) {
    if (Window* w = r.get()) out.push_back(w);
  }
  return out;
}
}  // namespace

void WindowManager::CloseAllWindows(bool animate, WindowCloseMode mode) {
  // A Closed handler may open or close windows; work on a copy, by handle.
  std::vector<engine::Ref<Window>> open = _open;
  // The check on each handle skips windows that an earlier handler closed or destroyed.
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if (Window* w = it->get(); w && w->IsOpen()) w->Close(mode, animate);
  }
}

std::vector<Window*> WindowManager::openWindows() { return Live(_open); }
std::vector<Window*> WindowManager::windowStack() { return Live(_stack); }

Window* WindowManager::topOfStack() {
  Prune();
  return _stack.empty() ? nullptr : _stack.back().get();
}

void WindowManager::PushOnStack(Window* window) {
  if (!window || !window->IsOpen()) return;
  // Pushing again moves the window to the top: A, B, then A leaves B, A.
  Erase(_stack, window);
  _stack.emplace_back(window);
}

void WindowManager::Reset() {
  _open.clear();
  _stack.clear();
}

void WindowManager::Opened(Window* window) {
  // Reopening an open window moves it to the end, without a second entry.
  Erase(_open, window);
  _open.emplace_back(window);
}

void WindowManager::Closed(Window* window) {
  Erase(_open, window);
  Erase(_stack, window);
}

void WindowManager::Prune() {
  Erase(_open, nullptr);
  Erase(_stack, nullptr);
}

}  // namespace Framework
