// What an end-to-end test does with the game flow, as a player's finger would: wait for the
// menu, tap it, wait for a window, tap its button. Taps go through the real input, so the
// canvas UI routes them.
#pragma once

#include <filesystem>
#include <string>

#include "content/FlowData.h"
#include "content/GameplayScene.h"
#include "content/SplashScene.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/levels/SaveManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "framework/loading/LoadingManager.h"
#include "framework/windows/WindowManager.h"
#include "game/flow/EndGameWindow.h"

namespace e2e {

inline void Frame(engine::Engine& e) { e.Tick(1.0f / 60.0f); }
inline void Frames(engine::Engine& e, int n) {
  for (int i = 0; i < n; ++i) Frame(e);
}

/// As the app starts: the splash, which loads the saved level.
inline void StartGame(engine::Engine& e) {
  e.GetSubsystem<engine::InputSystem>();
  content::RegisterScenes(e);
  content::Boot(e);
}

/// What a new process starts from: no save record loaded, movement off, no input, the game
/// configured (levels, flow) from the current assets folder.
inline void ResetGame() {
  Tarnkit::SaveManager::ResetStatics();
  PlayerTileGroup::_canMove = false;
  PlayerTileGroup::_moving = false;
  engine::Input::Reset();
  content::ConfigureGame(content::GameConfig{});
}

/// What a fresh process starts with: an empty data directory `dir` (made the game's) and
/// the rest as ResetGame.
inline void StartFresh(const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  engine::Application::SetDataDirectory(dir.string());
  ResetGame();
}

inline bool Loading() {
  const Framework::LoadingManager* m = Framework::LoadingManager::Instance();
  return m && m->isLoading();
}

/// Runs frames until the menu state is current and no loading runs (at most ~10 s).
inline bool WaitForMenu(engine::Engine& e) {
  for (int i = 0; i < 600; ++i) {
    if (!Loading() && content::Flow().stateMachine.currentState() == &content::Flow().menu) return true;
    Frame(e);
  }
  return false;
}

/// A finger's tap: pressed in one frame, released in the next.
inline void Tap(engine::Engine& e, glm::vec2 pixel) {
  engine::Input::QueuePointerDown(pixel);
  Frame(e);
  engine::Input::QueuePointerUp(pixel);
  Frame(e);
}

/// A quick mouse click: pressed and released within one frame.
inline void Click(engine::Engine& e, glm::vec2 pixel) {
  engine::Input::QueuePointerDown(pixel);
  engine::Input::QueuePointerUp(pixel);
  Frame(e);
}

/// A throw: pressed at `from`, dragged to `to`, released there (three frames).
inline void Swipe(engine::Engine& e, glm::vec2 from, glm::vec2 to) {
  engine::Input::QueuePointerDown(from);
  Frame(e);
  engine::Input::QueuePointerMove(to);
  Frame(e);
  engine::Input::QueuePointerUp(to);
  Frame(e);
}

/// A throw up the screen from its middle, 200 pixels long.
inline void SwipeUp(engine::Engine& e) {
  const glm::vec2 c(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
  Swipe(e, c, c + glm::vec2(0.0f, 200.0f));
}

/// Taps the middle of the screen (the menu's touch area there); true when play started.
inline bool TapMenu(engine::Engine& e) {
  Tap(e, {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f});
  return content::Flow().stateMachine.currentState() == &content::Flow().inGame;
}

/// The open window with this id, or null.
inline Framework::Window* OpenWindow(const std::string& id) {
  for (Framework::Window* w : Framework::WindowManager::openWindows()) {
    if (w->windowId() == id) return w;
  }
  return nullptr;
}

/// Runs frames until the window is open and its opening animation is over (at most ~5 s).
inline bool WaitForWindow(engine::Engine& e, const std::string& id) {
  for (int i = 0; i < 300; ++i) {
    if (OpenWindow(id)) {
      for (int k = 0; k < 30; ++k) Frame(e);
      return OpenWindow(id) != nullptr;
    }
    Frame(e);
  }
  return false;
}

/// The screen centre of the active scene object `name` (a button); false when it is not shown.
inline bool CentreOf(engine::Engine& e, const std::string& name, glm::vec2& centre) {
  engine::GameObject* go = e.scene().Find(name);
  if (!go || !go->activeInHierarchy()) return false;
  glm::vec2 corners[4];
  if (!static_cast<engine::RectTransform*>(go->transform())->GetScreenCorners(corners)) return false;
  centre = (corners[0] + corners[2]) * 0.5f;
  return true;
}

/// Taps the centre of the active scene object `name` (a button); false when it is not shown.
inline bool TapObject(engine::Engine& e, const std::string& name) {
  glm::vec2 centre;
  if (!CentreOf(e, name, centre)) return false;
  Tap(e, centre);
  return true;
}

/// Clicks (one frame) the centre of the active scene object `name`; false when it is not shown.
inline bool ClickObject(engine::Engine& e, const std::string& name) {
  glm::vec2 centre;
  if (!CentreOf(e, name, centre)) return false;
  Click(e, centre);
  return true;
}

/// Taps the centre of the open end-game window's button; true when that started a loading.
inline bool TapEndGameButton(engine::Engine& e) {
  EndGameWindow* window = nullptr;
  for (Framework::Window* w : Framework::WindowManager::openWindows()) {
    if (auto* end = dynamic_cast<EndGameWindow*>(w)) window = end;
  }
  if (!window || !window->m_endGameButton) return false;
  auto* rect = static_cast<engine::RectTransform*>(window->m_endGameButton->transform());
  glm::vec2 corners[4];
  if (!rect->GetScreenCorners(corners)) return false;
  engine::Input::QueuePointerDown((corners[0] + corners[2]) * 0.5f);
  Frame(e);
  engine::Input::QueuePointerUp((corners[0] + corners[2]) * 0.5f);
  Frame(e);
  // The press collects first (the end screen's count, the coins' burst, the fade out and
  // back), then the level changes: at most a few seconds.
  const std::string id = window->windowId();
  for (int i = 0; i < 600 && !Loading(); ++i) Frame(e);
  return Loading() && OpenWindow(id) == nullptr;
}

}  // namespace e2e
