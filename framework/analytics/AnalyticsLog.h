// Where the framework's analytics go: nothing leaves the device, events are kept in
// memory (for tests and the debug console) and traced when verbose.
#pragma once

#include <vector>

#include "framework/analytics/AnalyticsEvent.h"

namespace Framework {

class AnalyticsLog {
 public:
  /// Keeps `event` (the oldest go past kCapacity) and prints "analytics: …" when verbose.
  static void Record(AnalyticsEvent event);
  static const std::vector<AnalyticsEvent>& events() { return _events; }
  static void Clear() { _events.clear(); }

  /// A long headless run must not grow without bound.
  static constexpr size_t kCapacity = 4096;

 private:
  static inline std::vector<AnalyticsEvent> _events;
};

}  // namespace Framework
