/*
 * Parses the comma-separated table into one list of texts per language column, then answers
 * lookups by id from the column that languageID selects. Awake publishes the instance and fills
 * the lists, so GetText gives empty strings before it. SelectLanguage searches the parsed columns
 * and therefore has an effect only after Awake. Lookup failures never throw: they return an empty
 * string and go through SayOnce.
 */
#include "game/services/LanguageManager.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Tarnkit {

namespace {

// The parts are views into the caller's text, which must outlive them. A text with n separators
// gives n + 1 parts, so even an empty one gives a single empty part.
std::vector<std::string_view> Split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  size_t begin = 0;
  while (true) {
    const size_t end = s.find(separator, begin);
    if (end == std::string_view::npos) {
      parts.push_back(s.substr(begin));
      return parts;
    }
    parts.push_back(s.substr(begin, end - begin));
    begin = end + 1;
  }
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

struct Named {
  const char* name;
  const char* code;
  LanguageManager::SystemLanguage language;
};
constexpr Named kLanguages[] = {
    {"English", "en", LanguageManager::SystemLanguage::English},
    {"French", "fr", LanguageManager::SystemLanguage::French},
    {"German", "de", LanguageManager::SystemLanguage::German},
    {"Spanish", "es", LanguageManager::SystemLanguage::Spanish},
};

// Each fault is said once, not once a frame. Only the first few faults, cut short, are said
// (and remembered), so odd headers or a stream of odd ids cannot make memory or the log grow.
void SayOnce(std::string message) {
  constexpr size_t kMaxSaid = 256, kMaxLength = 200;
  static std::set<std::string> said;
  if (said.size() > kMaxSaid) return;
  // Cutting comes before the set lookup, so long messages that share their first 200 characters
  // count as one fault.
  if (message.size() > kMaxLength) message = message.substr(0, kMaxLength) + "...";
  // With 256 messages stored, the next one is replaced by this closing notice. Storing it brings
  // the size to 257, and the check at the top then silences everything after it.
  if (said.size() == kMaxSaid) message = "more text faults than can be told; the rest are not said";
  if (said.insert(message).second) std::fprintf(stderr, "texts: %s\n", message.c_str());
}

}  // namespace

std::optional<int> LanguageManager::ParseLanguage(std::string_view cell) {
  const std::string_view s = Trim(cell);
  if (s.empty()) return std::nullopt;
  for (const Named& n : kLanguages) {
    if (s == n.name) return static_cast<int>(n.language);
  }
  int value = 0;
  const char* first = s.data();
  // std::from_chars rejects a leading plus, so it is skipped here. The test on the next character
  // keeps "+-5" from being read as -5.
  if (*first == '+' && s.size() > 1 && s[1] != '-') ++first;  // a decimal integer may carry its sign
  const auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
  // The whole cell must be consumed: "12a" stops at the letter and names no language, and a number
  // too large for int fails through ec.
  if (ec == std::errc() && end == s.data() + s.size()) return value;
  return std::nullopt;
}

std::optional<int> LanguageManager::LanguageFromName(std::string_view name) {
  const std::string_view s = Trim(name);
  for (const Named& n : kLanguages) {
    if (s == n.name) return static_cast<int>(n.language);
  }
  if (s.size() < 2) return std::nullopt;
  const std::string code{static_cast<char>(std::tolower(static_cast<unsigned char>(s[0]))),
                         static_cast<char>(std::tolower(static_cast<unsigned char>(s[1])))};
  // A longer name counts as a locale code only when a separator follows its two letters: "fr_FR"
  // gives French, while "english" is refused rather than cut to "en".
  if (s.size() > 2 && s[2] != '_' && s[2] != '-' && s[2] != '.') return std::nullopt;
  for (const Named& n : kLanguages) {
    if (code == n.code) return static_cast<int>(n.language);
  }
  return std::nullopt;
}

std::vector<LanguageManager::LanguageSupported> LanguageManager::ParseTable(std::string_view table) {
  std::vector<LanguageSupported> result;
  std::vector<size_t> cellOf;  // the header cell of each language column
  const std::vector<std::string_view> lines = Split(table, rowSeparator);
  // Split returns at least one part, so front() is valid even for an empty table.
  const std::vector<std::string_view> header = Split(lines.front(), columnSeparator);
  for (size_t c = 0; c < header.size(); ++c) {
    const std::optional<int> language = ParseLanguage(header[c]);
    if (!language) continue;
    result.push_back(LanguageSupported{*language, std::string(header[c]), {}});
    cellOf.push_back(c);
  }
  // One pass over the lines, each split once, handing each column its cell: a table of
  // thousands of columns and lines stays as quick to read as its size.
  for (std::string_view line : lines) {
    const std::vector<std::string_view> cells = Split(line, columnSeparator);
    // cellOf rises from column to column, so the first column beyond this line's cells ends the
    // loop for all later ones too.
    for (size_t k = 0; k < result.size() && cellOf[k] < cells.size(); ++k) {
      // The line's length is compared with the column's index as well: the line "," has two empty
      // cells but one character, so column 0 gets an empty text and column 1 gets nothing.
      if (line.size() > cellOf[k]) result[k].texts.emplace_back(cells[cellOf[k]]);
    }
  }
  return result;
}

void LanguageManager::Awake() {
  _instance = this;
  languagesSupported = ParseTable(localizationText);
  if (languagesSupported.empty()) SayOnce("the text table has no language column: every caption is empty");
  if (engine::Engine* e = engine::Engine::Current()) e->DontDestroyOnLoad(gameObject());
}

void LanguageManager::OnDestroy() {
  // If another manager has published itself since, its entry must survive the destruction of this
  // one.
  if (_instance.get() == this) _instance = nullptr;
}

bool LanguageManager::SelectLanguage(int language) {
  for (size_t i = 0; i < languagesSupported.size(); ++i) {
    if (languagesSupported[i].language == language) {
      // Stores the position in languagesSupported, not the language number: if French (14) is the
      // second language column, languageID becomes 1.
      languageID = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

std::string LanguageManager::GetText(int _id) {
  const LanguageManager* m = _instance.get();
  if (!m) {
    SayOnce("no text table loaded: captions are empty");
    return {};
  }
  // This also catches a table without language columns, where the default index 0 is already out
  // of range.
  if (m->languageID < 0 || m->languageID >= static_cast<int>(m->languagesSupported.size())) {
    SayOnce("the text table has no language column " + std::to_string(m->languageID) + ": captions are empty");
    return {};
  }
  const std::vector<std::string>& texts = m->languagesSupported[static_cast<size_t>(m->languageID)].texts;
  if (_id < 0 || _id >= static_cast<int>(texts.size())) {
    SayOnce("text " + std::to_string(_id) + " is not in the table's column " +
            m->languagesSupported[static_cast<size_t>(m->languageID)].header + ": its caption is empty");
    return {};
  }
  return texts[static_cast<size_t>(_id)];
}

}  // namespace Tarnkit
