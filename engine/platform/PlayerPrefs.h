// Stored preferences: int, float and string values by key, kept in "prefs.json" in the
// application's data directory. Loaded on first use; written only by Save.
#pragma once

#include <string>

namespace engine {

class PlayerPrefs {
 public:
  /// The file name inside Application::persistentDataPath().
  static constexpr const char* kFileName = "prefs.json";

  /// The value stored under `key`, or `defaultValue` when there is none or the key holds
  /// another type (a float is not read as an int, nor the reverse).
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");

  /// Stores a value, replacing whatever the key held, of any type.
  static void SetInt(const std::string& key, int value);
  /// A NaN or infinite value is refused with a message (the file could not hold it).
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  /// Writes every value to disk: to a temporary file beside the real one, then renamed
  /// over it, so a crash mid-write leaves the old file whole. False (with a message) when
  /// the file cannot be written.
  static bool Save();
  /// Drops the values in memory, unsaved changes included; the next call reads the file
  /// again, as a new process would.
  static void Reload();

  /// The full path of the file in the current data directory.
  static std::string filePath();
};

}  // namespace engine
