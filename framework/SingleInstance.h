// The single-instance component base: the first live component of type T publishes itself
// in T's static slot; later ones see the slot taken and decide what to do (usually leave).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Framework {

/// CRTP base: `class AdsManager : public Framework::SingleInstance<AdsManager>`.
/// The slot is a weak handle, so a destroyed instance frees it without any bookkeeping.
template <class T>
class SingleInstance : public engine::Behaviour {
 public:
  /// The published instance, or null.
  static T* Instance() { return _instance.get(); }
  static bool HasInstance() { return static_cast<bool>(_instance); }

  /// True when this component holds the slot.
  bool isInstance() const { return _instance.get() == static_cast<const T*>(this); }

  /// Claims the slot when it is free. Derived classes that override Awake call this first
  /// and leave (e.g. destroy their object) when it returns false.
  bool TryClaimInstance() {
    if (_instance && !isInstance()) return false;
    _instance = static_cast<T*>(this);
    return true;
  }

  void Awake() override { TryClaimInstance(); }
  void OnDestroy() override {
    if (isInstance()) _instance.Reset();
  }

 private:
  static inline engine::Ref<T> _instance;
};

}  // namespace Framework
