// One analytics event as the framework records it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Framework {

struct AnalyticsEvent {
  std::string name;                                         ///< "level_start", "button_click"…
  std::vector<std::pair<std::string, std::string>> fields;  ///< in the order given

  /// The value of `key`, or empty.
  std::string Field(const std::string& key) const {
    for (const auto& [k, v] : fields) {
      if (k == key) return v;
    }
    return {};
  }
  /// "name key=value key=value", the verbose trace's form.
  std::string ToString() const {
    std::string s = name;
    for (const auto& [k, v] : fields) s += " " + k + "=" + v;
    return s;
  }
};

}  // namespace Framework
