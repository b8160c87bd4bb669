// The player's lasting record and its XML file "Save.s".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Tarnkit {

/// One per process (SaveManager::saveContainer). Field order is the file's element order.
class SaveContainer {
 public:
  struct Settings {
    bool isVibrationsOn = true;
    bool isSoundsOn = true;
  };
  struct Progression {
    int32_t highScore = 0;
    int64_t coins = 0;
    int32_t level = 1;          ///< the level to play, counted from 1
    float levelDuration = 0.0f;  ///< game seconds since the last reset
  };

  std::optional<std::string> appVersion;  ///< left out of the file when absent
  bool noads = false;
  bool isGdprAccepted = true;
  bool listenToGdprEvent = true;
  bool isFirstLaunch = true;
  Settings settings;
  Progression progression;

  /// Writes the record to `path`: first to a temporary file beside it, then renamed into
  /// place, so a failed write never leaves a half-written save. False (and `error` set) on
  /// failure; the old file, if any, is then untouched.
  bool Save(const std::string& path, std::string* error = nullptr) const;
  /// Reads a record: starts from a new record and overwrites what the file holds. Empty
  /// (and `error` set) when the file cannot be opened or is not a record.
  static std::optional<SaveContainer> Load(const std::string& path, std::string* error = nullptr);

  /// The XML text of the record (what Save writes).
  std::string ToXml() const;
  /// Parses XML text as Load does.
  static std::optional<SaveContainer> FromXml(const std::string& xml, std::string* error = nullptr);
};

/// XML Schema lexical forms, as the save file uses them.
std::string FormatXsdFloat(float value);  ///< shortest form that reads back; INF, -INF, NaN
bool ParseXsdFloat(const std::string& text, float& out);
bool ParseXsdBool(const std::string& text, bool& out);  ///< true/false/1/0, spaces trimmed

}  // namespace Tarnkit
