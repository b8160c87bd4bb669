// Reading data assets from JSON files with messages that name the file, the field and what
// was expected.
#pragma once

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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

  /// Documents nested deeper than this are refused while parsing (a data asset needs a
  /// handful of levels; thousands would exhaust the stack of whatever walks them).
  static constexpr int kMaxDepth = 64;
  /// Files larger than this are refused before parsing.
  static constexpr size_t kMaxFileBytes = 4u << 20;

  /// Parses JSON text; throws AssetError naming `fileName` when it is not JSON, holds a
  /// number out of range or is nested deeper than kMaxDepth.
  static nlohmann::json ParseText(const std::string& text, const std::string& fileName);
  /// Parses the file at `path` as ParseText does; also refuses a file it cannot read or
  /// one larger than kMaxFileBytes.
  static nlohmann::json ParseFile(const std::string& path);
  /// Parses text that must hold one JSON object; throws AssetError naming `fileName`.
  static nlohmann::json ParseObject(const std::string& text, const std::string& fileName);
  /// Throws AssetError naming `fileName` unless `doc` is an object.
  static void ExpectObject(const nlohmann::json& doc, const std::string& fileName);

  const nlohmann::json& value() const { return _value; }
  const std::string& file() const { return _file; }
  const std::string& path() const { return _path; }
  bool Has(const std::string& key) const { return _value.is_object() && _value.contains(key); }

  JsonReader Field(const std::string& key) const;          ///< required member
  JsonReader Element(size_t index) const;                  ///< array element
  size_t Size() const;                                     ///< array length (must be an array)

  int Int(std::optional<int> min = std::nullopt, std::optional<int> max = std::nullopt) const;
  /// A number that fits a 32-bit float (and lies in [min, max] when given).
  float Float(std::optional<float> min = std::nullopt, std::optional<float> max = std::nullopt) const;
  bool Bool() const;
  std::string String() const;
  int IntOr(const std::string& key, int fallback, std::optional<int> min = std::nullopt,
            std::optional<int> max = std::nullopt) const;
  float FloatOr(const std::string& key, float fallback) const;
  bool BoolOr(const std::string& key, bool fallback) const;
  std::string StringOr(const std::string& key, const std::string& fallback) const;

  [[noreturn]] void Fail(const std::string& expected) const;
  /// Throws AssetError "file: key: not a field of <what>" for the first key of this object
  /// that is not one of `fields` (most likely a misspelt one).
  void ExpectOnlyFields(std::initializer_list<std::string_view> fields, const std::string& what) const;
  /// A key from the file as a message names it: as written when it is short and printable,
  /// else a short excerpt as a JSON string (quoted, escaped), so that no key can cut the
  /// message (a NUL) or make it long.
  static std::string KeyName(const std::string& key);

 private:
  std::string Describe() const;
  const nlohmann::json& _value;
  std::string _file;
  std::string _path;
};
