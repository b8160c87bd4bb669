// Where the framework's analytics go: nothing leaves the device, events are kept in
// memory (for tests and the debug console) and traced when verbose.
#pragma once

#include <vector>

#include "framework/analytics/AnalyticsEvent.h"

namespace Framework {

class AnalyticsLog {
 public:
  /// Keeps `event` (the oldest goes past kCapacity) and prints "analytics: …" when verbose.
  static void Record(AnalyticsEvent event);
  static const std::vector<AnalyticsEvent>& events() { return _events; }
  static void Clear() { _events.clear(); }

  /// The latest events only: a long headless run must not grow from level to level (three
  /// events a level filled a larger log for over a thousand levels).
  static constexpr size_t kCapacity = 256;

 private:
  static inline std::vector<AnalyticsEvent> _events;
};

}  // namespace Framework
