// Reading data assets from JSON files with messages that name the file, the field and what
// was expected.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

/// Thrown by the readers below; what() is the full message ("file: field: expected …").
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Walks a parsed asset keeping the path of the field at hand for messages.
class JsonReader {
 public:
  JsonReader(const nlohmann::json& value, std::string file, std::string path = "")
      : _value(value), _file(std::move(file)), _path(std::move(path)) {}

  /// The deepest nesting of arrays and objects a file may have; data files need a handful.
  static constexpr int kMaxDepth = 64;

  /// Parses the file at `path`; throws AssetError when it cannot be read, is not JSON or is
  /// nested deeper than kMaxDepth.
  static nlohmann::json ParseFile(const std::string& path);
  /// Parses text that must hold one JSON object; throws AssetError naming `fileName`.
  static nlohmann::json ParseObject(const std::string& text, const std::string& fileName);

  const nlohmann::json& value() const { return _value; }
  const std::string& file() const { return _file; }
  const std::string& path() const { return _path; }
  bool Has(const std::string& key) const { return _value.is_object() && _value.contains(key); }

  JsonReader Field(const std::string& key) const;          ///< required member
  JsonReader Element(size_t index) const;                  ///< array element
  size_t Size() const;                                     ///< array length (must be an array)

  int Int(std::optional<int> min = std::nullopt, std::optional<int> max = std::nullopt) const;
  float Float() const;
  bool Bool() const;
  std::string String() const;
  int IntOr(const std::string& key, int fallback, std::optional<int> min = std::nullopt,
            std::optional<int> max = std::nullopt) const;
  float FloatOr(const std::string& key, float fallback) const;
  bool BoolOr(const std::string& key, bool fallback) const;
  std::string StringOr(const std::string& key, const std::string& fallback) const;

  [[noreturn]] void Fail(const std::string& expected) const;

 private:
  std::string Describe() const;
  const nlohmann::json& _value;
  std::string _file;
  std::string _path;
};
