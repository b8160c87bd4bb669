// The game's texts by id, from one text table: a line per text, a column per language.
// The table is parsed once, when the manager is created; the manager then lives across
// level loads.
//
// Table format: lines end at a line feed alone (a carriage return before it stays in the
// line's last cell); cells end at a comma, with no quoting, no escape and no trimming. The
// header (line 0) names the columns: a cell that is a language name ("English", exact
// case; white space around it ignored) or a decimal integer makes a language column, any
// other cell (an id or comment column) none. For a language column c every line, from the
// header on, gives its cell c as the next text, unless it has fewer than c + 1 cells or is
// no longer than c characters (then it gives nothing and the later ids move up by one).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Tarnkit {

class LanguageManager : public engine::Behaviour {
 public:
  /// The languages a header cell may name; an integer cell names language number n.
  enum class SystemLanguage : int {
    English = 10,
    French = 14,
    German = 15,
    Spanish = 34,
  };

  struct LanguageSupported {
    int language = 0;  ///< a SystemLanguage value, or the integer the header holds
    std::string header;  ///< the header cell, as written
    std::vector<std::string> texts;
  };

  static constexpr char rowSeparator = '\n';
  static constexpr char columnSeparator = ',';

  /// The table's text; set before the manager is created.
  std::string localizationText;
  /// Index into languagesSupported of the language answered; 0 (the first language column)
  /// unless a preference picked another (SelectLanguage).
  int languageID = 0;
  std::vector<LanguageSupported> languagesSupported;

  /// Publishes Instance, parses the table and keeps the manager across level loads.
  void Awake() override;
  void OnDestroy() override;

  /// Text `_id` of the language in use; "" (said once on stderr) for an id outside the
  /// column, a table without language columns, or no manager.
  static std::string GetText(int _id);
  static LanguageManager* Instance() { return _instance.get(); }

  /// Parses `table` into one entry per language column, in column order.
  static std::vector<LanguageSupported> ParseTable(std::string_view table);
  /// The language a header cell names, if any.
  static std::optional<int> ParseLanguage(std::string_view cell);
  /// The language a name stands for: an enumeration member ("French") or a locale
  /// code ("fr", "fr_FR", "de-AT"). Used for the preference and the system's locale.
  static std::optional<int> LanguageFromName(std::string_view name);

  /// Uses the first column of `language` when the table has it; false (no change) otherwise.
  bool SelectLanguage(int language);

 private:
  static inline engine::Ref<LanguageManager> _instance;
};

}  // namespace Tarnkit
