// Pointer events of the canvas UI. A component receives one by implementing the matching
// interface; the UI system sends each event to the nearest object, from the pointer's
// target upwards, that has an enabled component implementing it (every such component on
// that object is called, in component order). Enter and exit go to each object that the
// pointer enters or leaves.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine {

class GameObject;

struct PointerEventData {
  glm::vec2 position{0.0f};       ///< screen pixels, y up
  glm::vec2 delta{0.0f};          ///< moved since the last frame
  glm::vec2 pressPosition{0.0f};  ///< where the press began
  Ref<GameObject> pointerEnter;     ///< the object under the pointer (the topmost raycast target)
  Ref<GameObject> pointerPress;     ///< the object that took the press (down or click handler)
  Ref<GameObject> rawPointerPress;  ///< the raycast target under the press
  Ref<GameObject> pointerDrag;      ///< the object that takes the drag
  bool dragging = false;
  /// Set false in OnInitializePotentialDrag to start dragging on the first movement.
  bool useDragThreshold = true;
  bool eligibleForClick = false;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
/// Goes to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
/// Press and release over the same click handler (and no drag handed the press elsewhere).
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
/// Right after the press, before any drag: a handler may turn off the drag threshold.
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
/// Every frame the pointer moves while dragging.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
