// Observable values: data-bank entries that one part of the game sets and others watch
// (money, level number, the player's position, the joystick).
#pragma once

#include <utility>

#include "engine/core/Event.h"

namespace Framework {

/// A value with a change notification. `valueChanged` is raised only when SetValue gets a
/// value that differs (operator!=) from the one held: a HUD bound to the money value
/// redraws when the money changes, not every time someone writes the same amount, and a
/// per-frame writer (the player's position) costs nothing while it stands still.
template <class T>
class ObservableValue {
 public:
  ObservableValue() = default;
  explicit ObservableValue(T initial) : _value(std::move(initial)) {}
  ObservableValue(const ObservableValue&) = delete;  // watched by identity
  ObservableValue& operator=(const ObservableValue&) = delete;

  const T& value() const { return _value; }
  /// Stores `v` and raises valueChanged(new value) when it differs from the held one.
  void SetValue(T v) {
    if (!(v != _value)) return;
    _value = std::move(v);
    valueChanged.Invoke(_value);
  }
  /// Raises valueChanged with the held value (for watchers that must refresh regardless).
  void NotifyChanged() { valueChanged.Invoke(_value); }

  engine::Event<const T&> valueChanged;

 private:
  T _value{};
};

}  // namespace Framework
