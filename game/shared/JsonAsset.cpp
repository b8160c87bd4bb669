#include "game/shared/JsonAsset.h"

#include <fstream>
#include <sstream>

namespace {

// The parser's own message quotes the input it last read, which can be the whole file.
std::string Excerpt(const char* message) {
  constexpr size_t kMax = 200;
  const std::string text(message);
  return text.size() <= kMax ? text : text.substr(0, kMax - 3) + "...";
}

// Parses with a nesting limit: re-serialising or describing a value recurses once per level,
// so a file of a million '[' would otherwise overflow the stack.
nlohmann::json ParseLimited(const std::string& text, const std::string& name) {
  auto limit = [&name](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > JsonReader::kMaxDepth) {
      throw AssetError(name + ": nested more than " + std::to_string(JsonReader::kMaxDepth) + " levels deep");
    }
    return true;
  };
  try {
    return nlohmann::json::parse(text, limit);
  } catch (const nlohmann::json::exception& e) {  // parse_error, and out_of_range for 1e400
    throw AssetError(name + ": not valid JSON (" + Excerpt(e.what()) + ")");
  }
}

}  // namespace

nlohmann::json JsonReader::ParseFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(path + ": cannot be opened");
  std::stringstream buffer;
  buffer << in.rdbuf();
  return ParseLimited(buffer.str(), path);
}

nlohmann::json JsonReader::ParseObject(const std::string& text, const std::string& fileName) {
  nlohmann::json doc = ParseLimited(text, fileName);
  if (!doc.is_object()) JsonReader(doc, fileName).Fail("an object");
  return doc;
}

std::string JsonReader::Describe() const {
  std::string found = _value.dump();
  if (found.size() > 40) found = found.substr(0, 37) + "...";
  return found;
}

void JsonReader::Fail(const std::string& expected) const {
  throw AssetError(_file + ": " + (_path.empty() ? "top level" : _path) + ": expected " + expected +
                   ", found " + Describe());
}

JsonReader JsonReader::Field(const std::string& key) const {
  if (!_value.is_object()) Fail("an object with '" + key + "'");
  const std::string childPath = _path.empty() ? key : _path + "." + key;
  if (!_value.contains(key)) throw AssetError(_file + ": " + childPath + ": missing");
  return JsonReader(_value.at(key), _file, childPath);
}

JsonReader JsonReader::Element(size_t index) const {
  if (!_value.is_array() || index >= _value.size()) Fail("an array of more than " + std::to_string(index) + " entries");
  return JsonReader(_value.at(index), _file, _path + "[" + std::to_string(index) + "]");
}

size_t JsonReader::Size() const {
  if (!_value.is_array()) Fail("an array");
  return _value.size();
}

int JsonReader::Int(std::optional<int> min, std::optional<int> max) const {
  std::string range = "an integer";
  if (min && max) {
    range += " from " + std::to_string(*min) + " to " + std::to_string(*max);
  } else if (min) {
    range += " of at least " + std::to_string(*min);
  } else if (max) {
    range += " of at most " + std::to_string(*max);
  }
  if (!_value.is_number_integer()) Fail(range);
  const auto v = _value.get<long long>();
  if ((min && v < *min) || (max && v > *max) || v < INT32_MIN || v > INT32_MAX) Fail(range);
  return static_cast<int>(v);
}

float JsonReader::Float() const {
  if (!_value.is_number()) Fail("a number");
  return _value.get<float>();
}

bool JsonReader::Bool() const {
  if (!_value.is_boolean()) Fail("true or false");
  return _value.get<bool>();
}

std::string JsonReader::String() const {
  if (!_value.is_string()) Fail("a string");
  return _value.get<std::string>();
}

int JsonReader::IntOr(const std::string& key, int fallback, std::optional<int> min, std::optional<int> max) const {
  return Has(key) ? Field(key).Int(min, max) : fallback;
}
float JsonReader::FloatOr(const std::string& key, float fallback) const {
  return Has(key) ? Field(key).Float() : fallback;
}
bool JsonReader::BoolOr(const std::string& key, bool fallback) const {
  return Has(key) ? Field(key).Bool() : fallback;
}
std::string JsonReader::StringOr(const std::string& key, const std::string& fallback) const {
  return Has(key) ? Field(key).String() : fallback;
}
