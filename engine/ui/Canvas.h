// The root of a UI tree. A screen-space canvas covers the screen at a 1920-unit reference
// height (scale factor = screen height / 1920; the width follows the aspect), so a layout
// made 1920 units high fills any screen. A world-space canvas sits at its transform in the
// world (health bars, labels over units) and reaches the screen through a projection that
// the game supplies (usually the main camera's world-to-screen).
#pragma once

#include <cstdint>

#include <functional>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class Canvas : public Behaviour {
 public:
  Canvas() : Behaviour(UiRole::Canvas) {}
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
  /// World point -> (screen x, screen y, depth) in pixels, y up; depth <= 0 is behind.
  using WorldToScreenFn = std::function<glm::vec3(const glm::vec3& world)>;

  static constexpr float kReferenceHeight = 1920.0f;

  RenderMode renderMode() const { return _renderMode; }
  void SetRenderMode(RenderMode mode);
  /// Higher draws later (on top) and is hit first; equal orders keep their enabling order.
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  /// Screen pixels per canvas unit: screen height / 1920 in screen space, 1 in world space.
  float scaleFactor() const;

  RectTransform* rectTransform() const;
  /// Whether the pointer reaches this canvas's graphics (a graphic raycaster). Labels and
  /// bars in the world usually turn it off, which also spares the pointer a walk of them.
  bool raycasting = true;
  /// True when no Canvas sits above this one. Nested canvases draw as part of their root,
  /// in hierarchy order; disabling one hides its subtree.
  bool isRootCanvas() const;
  /// The outermost canvas this one belongs to (itself when it is a root).
  const Canvas* rootCanvas() const;

  /// The projection of this world-space canvas; empty: the default one.
  void SetWorldToScreen(WorldToScreenFn fn) { _worldToScreen = std::move(fn); }
  /// The projection every world-space canvas without its own uses (the lead camera's).
  static void SetDefaultWorldToScreen(WorldToScreenFn fn) { DefaultProjection() = std::move(fn); }
  /// A world point (a screen pixel in screen space) to screen pixels. False when a
  /// world-space canvas has no projection or the point is behind the camera.
  bool WorldToScreen(glm::vec3 world, glm::vec2* screen, float* depth = nullptr) const;
  /// WorldToScreen for a canvas known to be a root (skips the walk up; the drawing path).
  bool ProjectAsRoot(glm::vec3 world, glm::vec2* screen, float* depth = nullptr) const;

  /// Screen-space roots: sizes the rectangle to the screen (Screen::width/height). The UI
  /// system does this every frame; call it after changing the screen size mid-frame.
  void UpdateLayout();
  /// UpdateLayout on every enabled canvas of the current engine.
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;
  int _uiSlot = -1;       // place in the UI system's list, -1 when not listed
  bool _uiScreen = true;  // which list: screen or world
  size_t _walkBegin = 0, _walkEnd = 0;  // its graphics in the UI system's kept walk
  size_t _targetsBegin = 0, _targetsEnd = 0;  // of those, the ones the pointer can hit
  mutable const Canvas* _rootCache = nullptr;  // rootCanvas() as of _rootVersion
  mutable uint64_t _rootVersion = 0;
  static WorldToScreenFn& DefaultProjection() {
    static WorldToScreenFn fn;
    return fn;
  }
  RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
  int _sortingOrder = 0;
  WorldToScreenFn _worldToScreen;
  // The chain's pose stamp, the screen and the size as of the last full layout: the layout
  // is only checked again once one of them has moved.
  uint64_t _laidOutPose = 0;
  glm::vec2 _laidOutSize{0.0f};
  int _laidOutWidth = 0, _laidOutHeight = 0;
  mutable bool _warnedNoProjection = false;
  bool _warnedNoRect = false;
};

}  // namespace engine
