/*
 * Writes the save record as XML and reads it back, giving up as little as possible when the file
 * is damaged. Save hands ToXml's text to the durable file writer; Load checks the path and size,
 * reads the text and passes it to FromXml. A file that fails as a whole yields no record and an
 * outcome saying why, while a single bad value is only listed and its field keeps the new-record
 * value. A returned record can therefore still come with problems, and callers who care must look
 * at both.
 */
#include "game/shared/SaveContainer.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>


#include <pugixml.hpp>

#include "engine/platform/DurableFile.h"

namespace Tarnkit {

namespace {

// Once the first search finds a character the last one must too, so the length cannot underflow.
// For " 42\n" the positions are 1 and 2, giving 2 - 1 + 1 = 2 characters.
std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n";
  const size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

template <class Int>
bool ParseInt(const std::string& text, Int& out) {
  std::string t = Trim(text);
  // std::from_chars takes no plus sign, though XML Schema integers may carry one.
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  Int v{};
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text has to be used up, so "12abc" is refused, and so is 3000000000 for a 32-bit
  // type, which comes back as an error code. `out` is untouched on failure, which is what lets
  // Reader keep the old value.
  if (ec != std::errc() || end != t.data() + t.size() || t.empty()) return false;
  out = v;
  return true;
}

// Elements are matched by local name, so a namespace prefix on them changes nothing.
const char* LocalName(const pugi::xml_node& n) {
  // The result points into the document's own text, so it is valid only while the document lives.
  // "s:coins" gives "coins".
  const char* name = n.name();
  const char* colon = std::strchr(name, ':');
  return colon ? colon + 1 : name;
}

// At most this much of an offending value is quoted in a message: a save file is outside
// input and may hold anything.
constexpr size_t kExcerptLength = 40;

std::string Excerpt(const char* text) {
  std::string s(text);
  if (s.size() <= kExcerptLength) return s;
  return s.substr(0, kExcerptLength) + "...";
}

// Each value that does not read keeps its new-record value and is listed, so one bad value
// never costs the rest of the record.
struct Reader {
  // One entry per bad value, in document order; FromXml moves the list to its caller at the end.
  std::vector<std::string> problems;
  void Fail(const std::string& field, const std::string& expected, const char* got) {
    problems.push_back("element '" + field + "': expected " + expected + ", found '" + Excerpt(got) + "'");
  }
  void Bool(const pugi::xml_node& n, const char* field, bool& out) {
    // An element without text gives "", which none of the parsers accepts, so an empty element is
    // reported as a bad value and not taken as false or zero.
    if (!ParseXsdBool(n.text().get(), out)) Fail(field, "a boolean", n.text().get());
  }
  void Float(const pugi::xml_node& n, const char* field, float& out) {
    if (!ParseXsdFloat(n.text().get(), out)) Fail(field, "a 32-bit float", n.text().get());
  }
  template <class Int>
  void Integer(const pugi::xml_node& n, const char* field, Int& out) {
    if (!ParseInt(n.text().get(), out)) {
      // The wording follows the field's width, so the message states the range that was really
      // applied.
      Fail(field, sizeof(Int) == 8 ? "a 64-bit integer" : "a 32-bit integer", n.text().get());
    }
  }
};

}  // namespace

std::string FormatXsdFloat(float value) {
  // Handled apart because std::to_chars writes "nan" and "inf", while XML Schema spells them NaN
  // and INF.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buf[64];
  // Without a precision std::to_chars writes the shortest text that reads back as the same float,
  // so saving and loading does not drift. It also ignores the locale, so the decimal mark stays a
  // point.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, ec == std::errc() ? end : buf);
  for (char& c : s) {
    // Gives the exponent its capital form: 1e+20 is written as 1E+20.
    if (c == 'e') c = 'E';
  }
  return s;
}

bool ParseXsdFloat(const std::string& text, float& out) {
  std::string t = Trim(text);
  if (t == "INF" || t == "+INF") {
    out = INFINITY;
    return true;
  }
  if (t == "-INF") {
    out = -INFINITY;
    return true;
  }
  if (t == "NaN") {
    out = NAN;
    return true;
  }
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (t.empty()) return false;
  float v = 0.0f;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // A number past the float range, such as 1e50, fails through the error code and does not become
  // infinity; only the words above give that.
  if (ec != std::errc() || end != t.data() + t.size()) return false;
  out = v;
  return true;
}

bool ParseXsdBool(const std::string& text, bool& out) {
  const std::string t = Trim(text);
  // XML Schema allows just these four spellings and case counts, so "True" is refused and `out`
  // keeps its value.
  if (t == "true" || t == "1") {
    out = true;
  } else if (t == "false" || t == "0") {
    out = false;
  } else {
    return false;
  }
  return true;
}

std::string SaveContainer::ToXml() const {
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  auto root = doc.append_child("SaveContainer");
  root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  // A pugi::xml_node is a handle, so a parent passed by value still appends to this document.
  auto leaf = [](pugi::xml_node parent, const char* name, const std::string& value) {
    parent.append_child(name).text().set(value.c_str());
  };
  auto boolText = [](bool b) { return std::string(b ? "true" : "false"); };
  // An unset version writes no element and reads back unset, while an empty one writes an empty
  // element and reads back as empty, so the two stay distinct.
  if (appVersion) leaf(root, "appVersion", *appVersion);
  leaf(root, "noads", boolText(noads));
  leaf(root, "isGdprAccepted", boolText(isGdprAccepted));
  leaf(root, "listenToGdprEvent", boolText(listenToGdprEvent));
  leaf(root, "isFirstLaunch", boolText(isFirstLaunch));
  auto s = root.append_child("settings");
  leaf(s, "isVibrationsOn", boolText(settings.isVibrationsOn));
  leaf(s, "isSoundsOn", boolText(settings.isSoundsOn));
  auto p = root.append_child("progression");
  leaf(p, "highScore", std::to_string(progression.highScore));
  leaf(p, "coins", std::to_string(progression.coins));
  leaf(p, "level", std::to_string(progression.level));
  // std::to_string would keep only six decimals, turning 0.0000001 into 0.000000.
  leaf(p, "levelDuration", FormatXsdFloat(progression.levelDuration));
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

std::optional<SaveContainer> SaveContainer::FromXml(const std::string& xml, std::string* error,
                                                    std::vector<std::string>* badFields) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      // Text reads back as it was written: line ends stay as they are (a carriage return,
      // or &#13;, is written back as one) and a value of only spaces stays spaces.
      doc.load_buffer(xml.data(), xml.size(),
                      (pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol,
                      pugi::encoding_auto);
  if (!parsed) {
    if (error) *error = std::string("not XML: ") + parsed.description() + " at byte " + std::to_string(parsed.offset);
    return std::nullopt;
  }
  // Finds the root element past the declaration and any comments before it.
  pugi::xml_node root = doc.document_element();
  if (!root || std::strcmp(LocalName(root), "SaveContainer") != 0) {
    if (error) *error = "root element is '" + Excerpt(root ? root.name() : "") + "', expected 'SaveContainer'";
    return std::nullopt;
  }
  // Starts as a new record, so a field or whole section absent from the file keeps its initial
  // value.
  SaveContainer c;
  Reader r;
  // Elements may come in any order and unknown ones are passed over. If a field is repeated, the
  // last value that reads wins.
  for (pugi::xml_node n : root.children()) {
    if (n.type() != pugi::node_element) continue;
    const std::string name = LocalName(n);
    if (name == "appVersion") {
      c.appVersion = n.text().get();
    } else if (name == "noads") {
      r.Bool(n, "noads", c.noads);
    } else if (name == "isGdprAccepted") {
      r.Bool(n, "isGdprAccepted", c.isGdprAccepted);
    } else if (name == "listenToGdprEvent") {
      r.Bool(n, "listenToGdprEvent", c.listenToGdprEvent);
    } else if (name == "isFirstLaunch") {
      r.Bool(n, "isFirstLaunch", c.isFirstLaunch);
    } else if (name == "settings") {
      for (pugi::xml_node f : n.children()) {
        const std::string field = LocalName(f);
        if (field == "isVibrationsOn") r.Bool(f, "isVibrationsOn", c.settings.isVibrationsOn);
        if (field == "isSoundsOn") r.Bool(f, "isSoundsOn", c.settings.isSoundsOn);
      }
    } else if (name == "progression") {
      for (pugi::xml_node f : n.children()) {
        const std::string field = LocalName(f);
        if (field == "highScore") r.Integer(f, "highScore", c.progression.highScore);
        if (field == "coins") r.Integer(f, "coins", c.progression.coins);
        if (field == "level") r.Integer(f, "level", c.progression.level);
        if (field == "levelDuration") r.Float(f, "levelDuration", c.progression.levelDuration);
      }
    }
  }
  // Reached only for a real record, so `badFields` is left as it was when the XML or the root is
  // refused.
  if (badFields) *badFields = std::move(r.problems);
  return c;
}

bool SaveContainer::Save(const std::string& path, std::string* error) const {
  return engine::WriteFileDurably(path, ToXml(), error);
}

std::string SaveContainer::LoadReport::Describe() const {
  if (outcome != Outcome::Loaded) return error;
  std::string all;
  // Two bad values are joined as "first; second". An empty result for a loaded record means that
  // no value was refused.
  for (const std::string& field : badFields) all += (all.empty() ? "" : "; ") + field;
  return all;
}

std::optional<SaveContainer> SaveContainer::Load(const std::string& path, LoadReport* report) {
  using Outcome = LoadReport::Outcome;
  LoadReport local;
  // A caller who passes no report gets a local one, so the steps below can write through `r`
  // without null checks.
  LoadReport& r = report ? *report : local;
  // Clears what an earlier load left in the report. Success also rests on this, because no later
  // step sets the outcome for a good load.
  r = LoadReport();
  std::error_code ec;
  // A missing file passes both checks that use this status and ends as CannotRead when the open
  // fails.
  const auto status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    // A directory (or a device) where the save belongs holds no record, and left there it
    // would make every save fail.
    r.outcome = Outcome::NotARecord;
    r.error = "'" + path + "' is not a file";
    return std::nullopt;
  }
  if (!ec && std::filesystem::is_regular_file(status)) {
    std::error_code sizeError;
    const auto bytes = std::filesystem::file_size(path, sizeError);
    if (!sizeError && bytes > kMaxFileBytes) {
      // A record is a few hundred bytes; this is something else, and reading it could take
      // all the memory there is.
      r.outcome = Outcome::NotARecord;
      r.error = "'" + path + "' is too large for a save (" + std::to_string(bytes) + " bytes)";
      return std::nullopt;
    }
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.outcome = Outcome::CannotRead;
    r.error = "cannot open '" + path + "': " + std::strerror(errno);
    return std::nullopt;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    r.outcome = Outcome::CannotRead;
    r.error = "cannot read '" + path + "'";
    return std::nullopt;
  }
  std::string inner;
  auto c = FromXml(text, &inner, &r.badFields);
  // FromXml does not know the path, so it is added to the message here.
  if (!c) {
    r.outcome = Outcome::NotARecord;
    r.error = "'" + path + "': " + inner;
  }
  return c;
}

std::optional<SaveContainer> SaveContainer::Load(const std::string& path, std::string* error) {
  LoadReport report;
  auto c = Load(path, &report);
  // The text can be non-empty although a record is returned, since it then lists the values that
  // were refused. Test the returned optional for success, not this string.
  if (error) *error = report.Describe();
  return c;
}

}  // namespace Tarnkit
