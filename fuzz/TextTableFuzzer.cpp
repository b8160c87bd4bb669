// texts.csv: the LanguageManager's table parser never fails, parses the same text the same
// way twice, keeps no more than the text holds (every text is one cell of it), and gives a
// manager whose lookups answer every id of every column with the cell, and the empty
// caption for an id or a column the table does not have.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "fuzz/FuzzCheck.h"
#include "game/services/LanguageManager.h"

namespace {

using Tarnkit::LanguageManager;

bool Same(const std::vector<LanguageManager::LanguageSupported>& a,
          const std::vector<LanguageManager::LanguageSupported>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].language != b[i].language || a[i].header != b[i].header || a[i].texts != b[i].texts) return false;
  }
  return true;
}

LanguageManager* Make(const std::string& table) {
  engine::ObjectTemplate t;
  t.name = "Texts";
  t.build = [table](engine::GameObject& root) { root.AddComponent<LanguageManager>()->localizationText = table; };
  return engine::InstantiateAs<LanguageManager>(t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::Engine engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const auto columns = LanguageManager::ParseTable(text);
  FUZZ_CHECK(Same(columns, LanguageManager::ParseTable(std::string(text))), "a second parse differs");

  // Every language column comes from a header cell naming a language; each text is one cell
  // of a line, so all of a column's texts together are no longer than the table, and there
  // are no more of them than lines.
  size_t lines = 1, cells = 1;
  for (char ch : text) {
    lines += ch == LanguageManager::rowSeparator;
    cells += ch == LanguageManager::rowSeparator || ch == LanguageManager::columnSeparator;
  }
  FUZZ_CHECK(columns.size() <= cells, "%zu columns from %zu cells", columns.size(), cells);
  for (const auto& column : columns) {
    const auto language = LanguageManager::ParseLanguage(column.header);
    FUZZ_CHECK(language && *language == column.language, "column '%.100s' names no language %d",
               column.header.c_str(), column.language);
    FUZZ_CHECK(!column.texts.empty() && column.texts.front() == column.header, "the header is not text 0");
    FUZZ_CHECK(column.texts.size() <= lines, "%zu texts from %zu lines", column.texts.size(), lines);
    size_t bytes = 0;
    for (const std::string& t : column.texts) bytes += t.size();
    FUZZ_CHECK(bytes <= size, "a column keeps %zu bytes of a %zu-byte table", bytes, size);
  }

  LanguageManager* m = Make(std::string(text));
  FUZZ_CHECK(m != nullptr, "no manager made");
  FUZZ_CHECK(Same(m->languagesSupported, columns), "the manager parsed the table differently");
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    m->languageID = i;
    const auto& texts = columns[static_cast<size_t>(i)].texts;
    for (size_t id = 0; id < texts.size(); ++id) {
      FUZZ_CHECK(LanguageManager::GetText(static_cast<int>(id)) == texts[id], "text %zu of column %d", id, i);
    }
    for (int missing : {-1, INT_MIN, static_cast<int>(texts.size()), INT_MAX}) {
      FUZZ_CHECK(LanguageManager::GetText(missing).empty(), "text %d of column %d is not empty", missing, i);
    }
  }
  for (int column : {-1, INT_MIN, static_cast<int>(columns.size()), INT_MAX}) {
    m->languageID = column;
    FUZZ_CHECK(LanguageManager::GetText(0).empty(), "a missing column %d gave a text", column);
  }
  engine::DestroyImmediate(m->gameObject());
  FUZZ_CHECK(LanguageManager::Instance() == nullptr && LanguageManager::GetText(0).empty(), "the manager outlived its object");
  return 0;
}
