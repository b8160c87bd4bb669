// The player's lasting record and its XML file "Save.s".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

  /// What reading a file found.
  struct LoadReport {
    enum class Outcome {
      Loaded,      ///< a record came back (perhaps with badFields)
      CannotRead,  ///< the file could not be opened or read: nothing is known of its content
      NotARecord,  ///< the file was read and is not a save record (not XML, another root, a directory)
    };
    Outcome outcome = Outcome::Loaded;
    std::string error;                   ///< why nothing came back
    std::vector<std::string> badFields;  ///< values that did not read and kept their new-record value
    /// The error when nothing came back, else the bad fields, "; " between them.
    std::string Describe() const;
  };

  /// A file larger than this is not read: it is no record.
  static constexpr size_t kMaxFileBytes = 1u << 20;

  /// Writes the record to `path`: first to a temporary file beside it, flushed to the disk,
  /// then renamed into place, and the directory flushed, so neither a failed write nor a
  /// power cut leaves a half-written or empty save. False (and `error` set) on failure; the
  /// old file, if any, is then untouched (or, when only the last flush failed, replaced).
  bool Save(const std::string& path, std::string* error = nullptr) const;
  /// Reads a record: starts from a new record and overwrites what the file holds; a value
  /// that does not read keeps its new-record value and is listed in the report. Empty when
  /// the file cannot be read or is not a record (the report says which).
  static std::optional<SaveContainer> Load(const std::string& path, LoadReport* report);
  /// As above; `error` gets the report's error and bad fields, if any.
  static std::optional<SaveContainer> Load(const std::string& path, std::string* error = nullptr);

  /// The XML text of the record (what Save writes).
  std::string ToXml() const;
  /// Parses XML text as Load does: empty only when the text is not a record; `badFields`
  /// lists the values that kept their new-record value.
  static std::optional<SaveContainer> FromXml(const std::string& xml, std::string* error = nullptr,
                                              std::vector<std::string>* badFields = nullptr);
};

/// XML Schema lexical forms, as the save file uses them.
std::string FormatXsdFloat(float value);  ///< shortest form that reads back; INF, -INF, NaN
bool ParseXsdFloat(const std::string& text, float& out);
bool ParseXsdBool(const std::string& text, bool& out);  ///< true/false/1/0, spaces trimmed

}  // namespace Tarnkit
