/*
 * Parses JSON under size and depth limits, then reads typed values from it, throwing AssetError at
 * the first one that does not fit. A JsonReader pairs one value with the file name and the path
 * that led to it; Field and Element return a new reader with the path extended, and Fail puts that
 * path in the message. The reader only refers to the document, so the parsed JSON must outlive the
 * readers made from it. The readers ending in Or forgive absence alone: a null or a wrong type
 * still throws.
 */
#include "game/shared/JsonAsset.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

// At most this much of an offending value or a parser's message is quoted.
constexpr size_t kExcerptLength = 40;
constexpr size_t kParserMessageLength = 200;

// Thrown from the parser's callback to stop at the depth limit.
struct TooDeep {};

// The result may be three bytes longer than `length`, for the dots. If byte 40 continues a
// two-byte letter that began at 39, the cut moves back to 39 and the whole letter is dropped.
std::string Cut(std::string s, size_t length) {
  if (s.size() <= length) return s;
  size_t cut = length;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 letter
  return s.substr(0, cut) + "...";
}

// A short picture of `v` that never walks more than a few levels or entries of it, so a
// huge or deeply nested value costs nothing to describe.
void Sketch(const nlohmann::json& v, int depth, std::string& out) {
  if (out.size() > kExcerptLength) return;
  if (v.is_array() || v.is_object()) {
    const bool array = v.is_array();
    out += array ? '[' : '{';
    // Containers at the third level show only dots, so [[[1]]] becomes [[[...]]]; an empty one is
    // still shown as it is.
    if (depth >= 2 && !v.empty()) {
      out += "...";
    } else {
      size_t shown = 0;
      for (auto it = v.begin(); it != v.end() && out.size() <= kExcerptLength; ++it, ++shown) {
        if (shown > 0) out += ',';
        if (!array) out += nlohmann::json(it.key()).dump() + ":";
        Sketch(*it, depth + 1, out);
      }
    }
    out += array ? ']' : '}';
  } else if (v.is_string()) {
    // Cut before dumping, so a huge string is not escaped in full and an escape sequence is not
    // split.
    out += nlohmann::json(Cut(v.get<std::string>(), kExcerptLength)).dump();
  } else {
    out += v.dump();
  }
}

}  // namespace

nlohmann::json JsonReader::ParseText(const std::string& text, const std::string& fileName) {
  // The parser calls this as it goes, so throwing stops it before deeper levels are built.
  // Returning true keeps the value; false would discard it.
  const nlohmann::json::parser_callback_t limitDepth = [](int depth, nlohmann::json::parse_event_t,
                                                          nlohmann::json&) {
    if (depth > kMaxDepth) throw TooDeep{};
    return true;
  };
  try {
    return nlohmann::json::parse(text, limitDepth);
  } catch (const TooDeep&) {
    throw AssetError(fileName + ": not valid JSON (nested deeper than " + std::to_string(kMaxDepth) + " levels)");
  } catch (const nlohmann::json::exception& e) {
    // parse_error, and out_of_range for a number no double holds (1e400).
    throw AssetError(fileName + ": not valid JSON (" + Cut(e.what(), kParserMessageLength) + ")");
  }
}

nlohmann::json JsonReader::ParseFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(path + ": cannot be opened");
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(path, ec);
  // The limit itself is allowed: 4 << 20 is 4194304 bytes, and a file of exactly that size is
  // still read.
  if (!ec && bytes > kMaxFileBytes) {
    throw AssetError(path + ": too large (" + std::to_string(bytes) + " bytes, at most " +
                     std::to_string(kMaxFileBytes) + ")");
  }
  std::stringstream buffer;
  // An empty file leaves the buffer empty, and ParseText then refuses the empty text as not JSON.
  buffer << in.rdbuf();
  return ParseText(buffer.str(), path);
}

void JsonReader::ExpectObject(const nlohmann::json& doc, const std::string& fileName) {
  if (!doc.is_object()) JsonReader(doc, fileName).Fail("an object");
}

nlohmann::json JsonReader::ParseObject(const std::string& text, const std::string& fileName) {
  nlohmann::json doc = ParseText(text, fileName);
  ExpectObject(doc, fileName);
  return doc;
}

std::string JsonReader::Describe() const {
  std::string found;
  Sketch(_value, 0, found);
  // Sketch tests the length between entries, so its last piece can run past the limit and is
  // trimmed here.
  return Cut(found, kExcerptLength);
}

void JsonReader::Fail(const std::string& expected) const {
  // For a field holding 1 where a switch belongs, the message ends "showVirtualStick: expected
  // true or false, found 1".
  throw AssetError(_file + ": " + (_path.empty() ? "top level" : _path) + ": expected " + expected +
                   ", found " + Describe());
}

std::string JsonReader::KeyName(const std::string& key) {
  bool plain = key.size() <= kExcerptLength && !key.empty();
  // The cast matters where char is signed: bytes of non-ASCII UTF-8 letters would be negative and
  // count as control characters.
  for (char c : key) plain = plain && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F && c != '"';
  if (plain) return key;
  try {
    return nlohmann::json(Cut(key, kExcerptLength)).dump();
  } catch (const nlohmann::json::exception&) {  // not UTF-8: the parser lets none through, but be safe
    return "(a key that is not UTF-8)";
  }
}

void JsonReader::ExpectOnlyFields(std::initializer_list<std::string_view> fields, const std::string& what) const {
  // A value that is not an object passes unchecked, so a caller that needs an object must test for
  // one itself.
  if (!_value.is_object()) return;
  // Objects of nlohmann::json iterate in key order by default, so of several unknown keys the
  // first in that order is named.
  for (const auto& item : _value.items()) {
    bool known = false;
    for (std::string_view f : fields) known = known || item.key() == f;
    if (known) continue;
    const std::string key = KeyName(item.key());
    throw AssetError(_file + ": " + (_path.empty() ? key : _path + "." + key) + ": not a field of " + what);
  }
}

JsonReader JsonReader::Field(const std::string& key) const {
  if (!_value.is_object()) Fail("an object with '" + key + "'");
  // Paths grow as the reader descends: "levels", then Element(2) and Field("name"), gives
  // "levels[2].name". At the top level there is no leading dot.
  const std::string childPath = _path.empty() ? key : _path + "." + key;
  if (!_value.contains(key)) throw AssetError(_file + ": " + childPath + ": missing");
  return JsonReader(_value.at(key), _file, childPath);
}

JsonReader JsonReader::Element(size_t index) const {
  // The type test comes first because size() also answers for objects and scalars. Element(3) on
  // three entries fails with "an array of more than 3 entries".
  if (!_value.is_array() || index >= _value.size()) Fail("an array of more than " + std::to_string(index) + " entries");
  return JsonReader(_value.at(index), _file, _path + "[" + std::to_string(index) + "]");
}

size_t JsonReader::Size() const {
  // Without this check a plain number would report a size of 1 and pass for an array of one entry.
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
  // True for signed and unsigned integers alike, but not for 5.0, which the parser stores as
  // floating point.
  if (!_value.is_number_integer()) Fail(range);
  // Beyond the signed range the number would wrap when read as one.
  if (_value.is_number_unsigned() && _value.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX)) {
    Fail(range);
  }
  const auto v = _value.get<long long>();
  // Compared as long long, before the cast, so -3000000000 is refused instead of being narrowed to
  // another number.
  if ((min && v < *min) || (max && v > *max) || v < INT32_MIN || v > INT32_MAX) Fail(range);
  return static_cast<int>(v);
}

float JsonReader::Float(std::optional<float> min, std::optional<float> max) const {
  std::string range = "a number";
  if (min && max) {
    char bounds[64];
    std::snprintf(bounds, sizeof bounds, " from %g to %g", static_cast<double>(*min), static_cast<double>(*max));
    range += bounds;
  } else {
    range += " within the 32-bit float range";
  }
  // Integers are accepted as well, so 7 in the file reads as 7.0f.
  if (!_value.is_number()) Fail(range);
  const double v = _value.get<double>();
  // Past the float range the conversion is undefined (in practice infinity).
  if (!(std::fabs(v) <= static_cast<double>(FLT_MAX))) Fail(range);
  // Compared as doubles, because narrowing first could round an outside value onto the bound:
  // 1.00000001 is refused for a maximum of 1, though as a float it equals 1.
  if ((min && v < static_cast<double>(*min)) || (max && v > static_cast<double>(*max))) Fail(range);
  return static_cast<float>(v);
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
  // The bounds apply to a value from the file only; the fallback is returned unchecked.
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
