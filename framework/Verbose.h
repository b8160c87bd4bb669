// The framework's headless trace: one line per state entered, window opened and analytics
// event, printed only while the app (or a test) switches it on.
#pragma once

#include <functional>
#include <string>

namespace Framework {

class Verbose {
 public:
  using Sink = std::function<void(const std::string& line)>;

  static bool enabled() { return _enabled; }
  static void SetEnabled(bool value) { _enabled = value; }  ///< the headless runner turns it on
  /// Where lines go; empty (the default) means stdout, one line each, flushed.
  static void SetSink(Sink sink) { _sink = std::move(sink); }
  /// Writes `line` when enabled; nothing otherwise.
  static void Print(const std::string& line);

 private:
  static inline bool _enabled = false;
  static inline Sink _sink;
};

}  // namespace Framework
