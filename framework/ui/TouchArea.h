// The touch-area listener: a UI node that reports pointer presses, releases and clicks
// on its area to everyone listening (the menu state starts play on a press on
// "MenuTouchArea").
#pragma once

#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "framework/ui/UINode.h"

namespace Framework {

enum class TouchEventType { PointerDown, PointerUp, PointerClick };

struct TouchEventData {
  glm::vec2 position{0.0f};       ///< the pointer now, screen pixels, y up
  glm::vec2 pressPosition{0.0f};  ///< where the press began
};

/// Screen-space rectangle in pixels, y up; min inclusive, max exclusive.
struct ScreenRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
};

/// Reads the latched pointer in Update (an InputSystem must latch it). A press inside the
/// area raises PointerDown; the release of that press raises PointerUp wherever it is, and
/// PointerClick as well when it is inside. Only active and enabled areas listen.
///
/// Where the area is: by default its screen rect (SetScreenRect), or the whole screen
/// without one. The canvas UI replaces this with its own raycast through SetHitTest (the
/// topmost raycast target wins); that is the seam between this listener and engine/ui.
class TouchArea : public UINode {
 public:
  using Listener = engine::Event<UINode&, TouchEventType, const TouchEventData&>;
  using HitTest = std::function<bool(const TouchArea& area, glm::vec2 pixel)>;

  TouchArea() = default;
  explicit TouchArea(std::string id) : UINode(std::move(id)) {}

  /// Every touch area's events: (the area's node, event type, event data).
  static Listener& events() { return _events; }
  /// Replaces the default hit test for every area; empty restores the default.
  static void SetHitTest(HitTest test) { _hitTest = std::move(test); }

  void SetScreenRect(std::optional<ScreenRect> rect) { _rect = rect; }
  const std::optional<ScreenRect>& screenRect() const { return _rect; }
  /// True when `pixel` is inside the area (through the installed hit test, if any).
  bool Contains(glm::vec2 pixel) const;
  bool pressed() const { return _pressed; }

  void Update() override;
  void OnDisable() override { _pressed = false; }

 private:
  void Raise(TouchEventType type, const TouchEventData& data);

  std::optional<ScreenRect> _rect;
  glm::vec2 _pressPosition{0.0f};
  bool _pressed = false;

  static inline Listener _events;
  static inline HitTest _hitTest;
};

}  // namespace Framework
