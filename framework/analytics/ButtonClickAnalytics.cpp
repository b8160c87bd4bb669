/*
 * Flattens one click into a "button_click" event with three string fields and hands it to the
 * shared in-memory AnalyticsLog.
 */
#include "framework/analytics/ButtonClickAnalytics.h"

#include "framework/analytics/AnalyticsLog.h"

namespace Framework {

void ButtonClickAnalytics::Send(const std::string& buttonName, const std::string& parentWindowId,
                                const std::string& objectName) {
  AnalyticsLog::Record({"button_click", {{"button", buttonName}, {"window", parentWindowId}, {"object", objectName}}});
}

}  // namespace Framework
