// The on-screen stick. A press anywhere on the joystick's own rectangle (its touch area)
// takes the pointer; the knob then follows it within the ring, and Direction() gives the
// deflection. Fixed: the ring stays where it was laid out. Floating: the ring jumps to the
// press and returns on release. Without parts of its own it makes a ring and a knob from
// generated pictures, and a transparent hit area.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {


class Joystick : public Behaviour,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler,
                 public IInitializePotentialDragHandler {
 public:
  enum class Mode { Fixed, Floating };
  enum class AxisOptions { Both, Horizontal, Vertical };

  /// Deflection: each axis -1..1, length at most 1; zero inside the dead zone, when
  /// released and while disabled. Screen right is +x, screen up is +y.
  glm::vec2 Direction() const { return _input; }
  float Horizontal() const { return _input.x; }
  float Vertical() const { return _input.y; }
  bool isPressed() const { return _pressed; }

  Mode mode() const { return _mode; }
  void SetMode(Mode m) { _mode = m; }
  /// Deflections shorter than this (a fraction of the ring radius) read as zero.
  float deadZone() const { return _deadZone; }
  void SetDeadZone(float v);  ///< clamped to 0..1
  /// How far the knob travels, as a fraction of the ring radius.
  float handleRange() const { return _handleRange; }
  void SetHandleRange(float v) { _handleRange = v < 0.0f ? 0.0f : v; }
  AxisOptions axisOptions() const { return _axis; }
  void SetAxisOptions(AxisOptions a) { _axis = a; }

  /// The ring and the knob (a child of the ring; its anchored position is its offset from
  /// the ring's centre). Either may be set before Awake to use a designed look.
  RectTransform* background() const { return _background.get(); }
  RectTransform* handle() const { return _handle.get(); }
  void SetParts(RectTransform* background, RectTransform* handle);

  void Awake() override;
  void OnDisable() override { Release(); }

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  /// The knob follows from the first pixel of movement, not after the drag threshold.
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

 private:
  void Follow(glm::vec2 screen);
  void Release();

  Mode _mode = Mode::Fixed;
  float _deadZone = 0.1f;
  float _handleRange = 1.0f;
  AxisOptions _axis = AxisOptions::Both;
  Ref<RectTransform> _background;
  Ref<RectTransform> _handle;
  glm::vec2 _restPosition{0.0f};  // the ring's anchored position at rest
  glm::vec2 _input{0.0f};
  bool _pressed = false;
};

}  // namespace engine
