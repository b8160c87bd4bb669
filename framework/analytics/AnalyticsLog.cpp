#include "framework/analytics/AnalyticsLog.h"

#include "framework/Verbose.h"

namespace Framework {

void AnalyticsLog::Record(AnalyticsEvent event) {
  Verbose::Print("analytics: " + event.ToString());
  if (_events.size() >= kCapacity) _events.erase(_events.begin(), _events.begin() + kCapacity / 2);
  _events.push_back(std::move(event));
}

}  // namespace Framework
