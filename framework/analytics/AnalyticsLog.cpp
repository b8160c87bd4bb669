#include "framework/analytics/AnalyticsLog.h"

#include "framework/Verbose.h"

namespace Framework {

void AnalyticsLog::Record(AnalyticsEvent event) {
  Verbose::Print("analytics: " + event.ToString());
  // One out for one in, so the log's size (and the heap it holds) stays put once full.
  if (_events.size() >= kCapacity) _events.erase(_events.begin());
  _events.push_back(std::move(event));
}

}  // namespace Framework
