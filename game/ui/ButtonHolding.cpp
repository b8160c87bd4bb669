/*
 * Keeps one scale animation at a time on the target: the idle loop, the press or the release, each
 * killing the one before it. Pointer events lead to Down and Up, and alreadyDown pairs them so
 * that a slide off followed by a release counts once. When the release animation completes it
 * starts the idle loop again. Awake has to run before the rest, as it picks the target and records
 * the rest scale from which all the others are computed.
 */
#include "game/ui/ButtonHolding.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/ui/ButtonAnimations.h"

namespace {
glm::vec3 PointerPosition() { return glm::vec3(engine::Input::pointerPosition(), 0.0f); }
}  // namespace

void ButtonHolding::Awake() {
  t = transform();
  image = gameObject()->GetComponent<engine::Image>();
  engine::Transform* other = animTarget.get();
  target = (overrideAnimTarget && other) ? other : transform();
  initialScale = target->localScale();
}

void ButtonHolding::OnEnable() { StartLoopingAnim(); }

// The tween may be stopped halfway, so the rest scale is put back by hand. Clearing alreadyDown
// makes a release that arrives later do nothing.
void ButtonHolding::OnDisable() {
  if (data) {
    currentTween.Kill();
    if (engine::Transform* tr = target.get()) tr->SetLocalScale(initialScale);
  }
  alreadyDown = false;
}

// The tween's callbacks hold this object, so it must not outlive the element.
void ButtonHolding::OnDestroy() { currentTween.Kill(); }

void ButtonHolding::OnPointerDown(engine::PointerEventData&) { Down(); }

void ButtonHolding::OnPointerUp(engine::PointerEventData&) {
  if (alreadyDown) Up();
}

void ButtonHolding::OnPointerExit(engine::PointerEventData&) {
  if (alreadyDown) Up();
}

void ButtonHolding::OnPointerClick(engine::PointerEventData&) { onClickEvent.Invoke(); }

// With a rest scale of 1 and animStrength 1.1 the loop runs from about 0.909 to 1.1.
void ButtonHolding::StartLoopingAnim() {
  engine::Transform* tr = target.get();
  if (!data || !tr) return;
  currentTween.Kill();
  const float s = data->animStrength;
  const glm::vec3 from = initialScale / s;
  currentTween = engine::Tweens::ToVector3(
                     tr, [from] { return from; }, [tr](glm::vec3 v) { tr->SetLocalScale(v); }, initialScale * s,
                     data->duration)
                     .SetEase(data->loopCurve)
                     .SetDelay(data->interval);
  // The pause and the cycle again, for as long as nothing else animates the element.
  currentTween.OnComplete([this] { currentTween.Restart(true); });
}

// onDownEvent fires even when the element is already held; only the animation is skipped then.
void ButtonHolding::Down() {
  onDownEvent.Invoke();
  if (onScrollRect) {
    SetRaycastTarget(true);
    startTouchPos = PointerPosition();
    // One watch per element: the one of an earlier press would compare against this
    // press's point and release it by mistake.
    StopCoroutine(_dragWatch);
    _dragWatch = StartCoroutine(DragUpdate());
  }
  if (alreadyDown) return;
  engine::Transform* tr = target.get();
  if (data && data->inputAnim && tr) {
    currentTween.Kill();
    const float s = data->animStrength;
    // With rest scale 1 and strength 1.1, Increase ends at 1.1 and Decrease at about 0.909.
    const glm::vec3 end = data->scaleWay == ButtonAnimations::ScaleWay::Increase ? initialScale * s : initialScale / s;
    currentTween = engine::Tweens::Scale(tr, end, data->downAnimDuration).SetEase(data->downEaseType);
  }
  alreadyDown = true;
}

// With inputAnim off the idle loop is left running, so nothing has to restart it.
void ButtonHolding::Up() {
  onUpEvent.Invoke();
  if (blockRaycastingAfterClick) StartCoroutine(BlockRaycastingAfterClick());
  engine::Transform* tr = target.get();
  if (data && data->inputAnim && tr) {
    currentTween.Kill();
    currentTween = engine::Tweens::Scale(tr, initialScale, data->upAnimDuration)
                       .SetEase(data->upEaseType)
                       .OnComplete([this] { StartLoopingAnim(); });
  }
  alreadyDown = false;
}

void ButtonHolding::SetRaycastTarget(bool on) {
  if (engine::Image* i = image.get()) i->SetRaycastTarget(on);
}

engine::Routine ButtonHolding::BlockRaycastingAfterClick() {
  SetRaycastTarget(false);
  co_await engine::WaitForSeconds{blockingDelay};
  SetRaycastTarget(true);
}

engine::Routine ButtonHolding::DragUpdate() {
  // From the frame of the press until the press ends: a watch left running after a tap
  // would release the element again at the next touch anywhere on the screen.
  for (;;) {
    dragTouchPos = PointerPosition();
    // Strictly farther: a move of (30, 40) is exactly 50 and keeps the press, (30, 41) gives it
    // up.
    if (glm::distance(dragTouchPos, startTouchPos) > kScrollDragDistance) {
      SetRaycastTarget(false);
      Up();
      co_return;
    }
    co_await engine::NextFrame{};
    // Tested after the wait, not before: Down starts this watch before it sets alreadyDown.
    if (!alreadyDown) co_return;
  }
}
