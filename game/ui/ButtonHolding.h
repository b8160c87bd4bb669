// Press feedback for any UI element: an idle breathing loop, a quick scale on press, a
// spring back on release or when the finger slides off, three events (down, up, click), an
// optional pause of touches after each release, and, inside a scroll view, giving the touch
// up to the scroll view once the finger has dragged far enough.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

struct ButtonAnimations;

class ButtonHolding : public engine::Behaviour,
                      public engine::IPointerClickHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerExitHandler,
                      public engine::IPointerUpHandler {
 public:
  /// A press that drags farther than this (screen pixels) is handed to the scroll view.
  static constexpr float kScrollDragDistance = 50.0f;

  const ButtonAnimations* data = nullptr;  ///< the style; without one nothing animates
  engine::Event<> onDownEvent;   ///< every press
  engine::Event<> onUpEvent;     ///< every release (or slide off, or drag handed over)
  engine::Event<> onClickEvent;  ///< press and release on the element
  bool overrideAnimTarget = false;       ///< animate animTarget instead of this element
  engine::Ref<engine::Transform> animTarget;
  bool onScrollRect = false;             ///< in a scroll view: watch for drags while pressed
  bool blockRaycastingAfterClick = false;
  float blockingDelay = 1.0f;            ///< seconds of game time touches are ignored

  engine::Ref<engine::Transform> t;      ///< this element, set on creation
  engine::Ref<engine::Image> image;      ///< this element's image: its raycast switch
  bool alreadyDown = false;
  glm::vec3 startTouchPos{0.0f};  ///< pointer at the latest press, screen pixels
  glm::vec3 dragTouchPos{0.0f};   ///< pointer as the drag watch last read it
  engine::Tween currentTween;     ///< the one scale animation running
  engine::Ref<engine::Transform> target;  ///< what is scaled
  glm::vec3 initialScale{1.0f};           ///< target's scale on creation: the rest scale

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;

 private:
  void Down();
  void Up();
  void StartLoopingAnim();
  void SetRaycastTarget(bool on);
  engine::Routine BlockRaycastingAfterClick();
  engine::Routine DragUpdate();

  engine::RoutineHandle _dragWatch;
};
