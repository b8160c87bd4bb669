/*
 * Turns pointer events into a deflection and moves the ring and knob to match. Awake makes
 * whichever parts SetParts did not supply and records where the ring rests. Presses and drags go
 * through Follow, which measures the pointer against the ring's on-screen corners; pointer up and
 * disabling go through Release, which clears the input and recentres the knob.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeImages.h"

namespace engine {

void Joystick::SetDeadZone(float v) { _deadZone = std::clamp(v, 0.0f, 1.0f); }

void Joystick::SetParts(RectTransform* background, RectTransform* handle) {
  _background = background;
  _handle = handle;
  // Read here as well as in Awake, so a ring swapped in later returns to its own place on release.
  if (background) _restPosition = background->anchoredPosition();
}

namespace {
// A centred square child drawn with a generated picture that the pointer passes through.
RectTransform* MakePart(const char* name, RectTransform* parent, float size, const Image2D& picture) {
  GameObject* part = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(part->transform());
  rt->SetSizeDelta(glm::vec2(size));
  rt->SetAnchoredPosition(glm::vec2(0.0f));
  Image* img = part->AddComponent<Image>();
  img->SetSprite(&picture);
  img->SetRaycastTarget(false);
  return rt;
}
}  // namespace

void Joystick::Awake() {
  auto* area = dynamic_cast<RectTransform*>(transform());
  if (!area) {
    std::fprintf(stderr, "ui: joystick '%s' needs a RectTransform; it stays inert\n", gameObject()->name().c_str());
    return;
  }
  // The touch area must be a raycast target; an invisible one when nothing draws there.
  if (!gameObject()->GetComponent<Graphic>()) gameObject()->AddComponent<Image>()->SetColor(glm::vec4(0.0f));
  if (!_background) _background = MakePart("Background", area, 360.0f, ShapeImages::Ring());
  if (!_handle) _handle = MakePart("Handle", _background.get(), 150.0f, ShapeImages::Disc());
  _restPosition = _background->anchoredPosition();
}

void Joystick::OnPointerDown(PointerEventData& e) {
  RectTransform* ring = _background.get();
  if (!ring) return;
  _pressed = true;
  if (_mode == Mode::Floating) {
    glm::vec2 local;
    if (auto* parent = dynamic_cast<RectTransform*>(ring->parent()); parent && parent->ScreenPointToLocalPoint(e.position, &local)) {
      // The point is in the parent's local units, the space of localPosition; an anchored position
      // would add the anchor reference on top.
      ring->SetLocalPosition(glm::vec3(local, ring->localPosition().z));
    }
  }
  // Runs after the jump, so a floating press is measured from the ring's new centre.
  Follow(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
  if (_pressed) Follow(e.position);
}

void Joystick::OnPointerUp(PointerEventData&) { Release(); }

void Joystick::Follow(glm::vec2 screen) {
  RectTransform* ring = _background.get();
  if (!ring) return;
  glm::vec2 c[4];
  if (!ring->GetScreenCorners(c)) return;
  const glm::vec2 centre = 0.25f * (c[0] + c[1] + c[2] + c[3]);
  // Corners 0 and 3 span the bottom edge, so this is half the width in pixels: on a ring 360
  // pixels wide, a pointer 90 right of centre gives v.x = 0.5.
  const float radiusPixels = 0.5f * glm::length(c[3] - c[0]);
  if (radiusPixels <= 0.0f) return;
  glm::vec2 v = (screen - centre) / radiusPixels;
  // Dropped before the length is taken, so movement along the locked axis can't pass the dead
  // zone.
  if (_axis == AxisOptions::Horizontal) v.y = 0.0f;
  if (_axis == AxisOptions::Vertical) v.x = 0.0f;
  const float length = glm::length(v);
  if (length > 1.0f) v /= length;
  // Nothing is rescaled past the dead zone: at 0.1, a deflection of 0.09 reads 0 and 0.2 stays
  // 0.2.
  if (length < _deadZone) v = glm::vec2(0.0f);
  _input = v;
  if (RectTransform* knob = _handle.get()) knob->SetAnchoredPosition(v * (0.5f * ring->rect().width()) * _handleRange);
}

void Joystick::Release() {
  _pressed = false;
  _input = glm::vec2(0.0f);
  if (RectTransform* knob = _handle.get()) knob->SetAnchoredPosition(glm::vec2(0.0f));
  if (RectTransform* ring = _background.get(); ring && _mode == Mode::Floating) ring->SetAnchoredPosition(_restPosition);
}

}  // namespace engine
