// The text table: its format as one table of cases, the texts by id, the label filled by a
// client, and the faults that give an empty caption instead of a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextComponent.h"
#include "game/services/LanguageClient.h"
#include "game/services/LanguageManager.h"

namespace {

using Tarnkit::LanguageManager;
// Columns carry their language as a plain int, since a header may also name one by number, so the
// enum values are cast once here.
constexpr int kEnglish = static_cast<int>(LanguageManager::SystemLanguage::English);
constexpr int kFrench = static_cast<int>(LanguageManager::SystemLanguage::French);

// An expected column. The header cell is kept as the first text, so texts[1] belongs to the first
// row below the header.
struct Column {
  int language;
  std::vector<std::string> texts;
};

TEST(TextTable, ParsesTheFormatAsWritten) {
  const struct {
    const char* what;
    std::string table;
    // The columns expected, in table order; header cells that name no language, such as "id" or
    // "note", leave no entry.
    std::vector<Column> columns;
  } cases[] = {
      {"an id column, then two languages", "id,English,French\n1,A,B\n",
       {{kEnglish, {"English", "A"}}, {kFrench, {"French", "B"}}}},
      {"CRLF: the last column keeps its carriage returns; the header still names it",
       "id,English,French\r\n1,A,B\r\n2,C,D", {{kEnglish, {"English", "A", "C"}}, {kFrench, {"French\r", "B\r", "D"}}}},
      {"lower case and white space: lower case is no language", " English ,english\n1,x\n", {{kEnglish, {" English ", "1"}}}},
      {"an integer names a language, a comment column none", "note,7,-3\nhello,a,b\n",
       {{7, {"7", "a"}}, {-3, {"-3", "b"}}}},
      {"a short line gives nothing to the columns it lacks and moves later ids up",
       "id,English,French\n1,A\n2,C,D\n", {{kEnglish, {"English", "A", "C"}}, {kFrench, {"French", "D"}}}},
      {"an empty line is skipped for every column", "English,French\na,b\n\nc,d",
       {{kEnglish, {"English", "a", "c"}}, {kFrench, {"French", "b", "d"}}}},
      {"no quoting: a quote is text and a comma still ends the cell", "English\n\"a,b\"\n", {{kEnglish, {"English", "\"a"}}}},
      {"no language at all", "id,comment\n1,x\n", {}},
  };
  // In the short-line case the row "1,A" has no French cell and nothing is stored for it. "D" from
  // the next row then lands at index 1 of the French column, while "C" is at index 2 of the
  // English one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto parsed = LanguageManager::ParseTable(c.table);
    // The sizes must match before the loop indexes both lists, so a mismatch ends the test here.
    ASSERT_EQ(parsed.size(), c.columns.size());
    for (size_t i = 0; i < parsed.size(); ++i) {
      EXPECT_EQ(parsed[i].language, c.columns[i].language) << i;
      EXPECT_EQ(parsed[i].texts, c.columns[i].texts) << i;
    }
  }
}

// A language is named by its exact English name or by a two-letter code in either case, which a
// region may follow after "_" or "-". So "FR-ca" is French, while "french" and "frx" are nothing.
TEST(TextTable, LanguageNamesAndLocaleCodes) {
  const struct {
    const char* name;
    std::optional<int> language;
  } cases[] = {{"French", kFrench}, {"fr", kFrench},       {"fr_FR", kFrench}, {"FR-ca", kFrench},
               {"en", kEnglish},    {"french", std::nullopt}, {"frx", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(LanguageManager::LanguageFromName(c.name), c.language) << c.name;
}

class TextsTest : public ::testing::Test {
 protected:
  // Builds a manager from a template, so the table is already part of the object when
  // InstantiateAs returns. The tests can read texts at once, without a tick.
  LanguageManager* Make(const std::string& table) {
    engine::ObjectTemplate t;
    t.name = "Texts";
    // The table is captured by value, so the build function keeps its own copy.
    t.build = [table](engine::GameObject& root) { root.AddComponent<LanguageManager>()->localizationText = table; };
    return engine::InstantiateAs<LanguageManager>(t);
  }
  engine::Engine engine;
};

TEST_F(TextsTest, AnswersTheFirstLanguageColumnAndEmptyForFaults) {
  EXPECT_EQ(LanguageManager::GetText(1), "") << "no manager yet";
  LanguageManager* m = Make("id,English,French\n1,Start_Now,Commencer\n2,World {0},Monde {0}\n");
  // Id 0 is the header cell itself, which is why real texts start at 1.
  EXPECT_EQ(LanguageManager::GetText(0), "English");
  EXPECT_EQ(LanguageManager::GetText(1), "Start_Now");
  EXPECT_EQ(LanguageManager::GetText(3), "") << "past the column";
  EXPECT_EQ(LanguageManager::GetText(-1), "");
  // SelectLanguage returns whether the table has such a column and switches the static lookups
  // only if it does.
  EXPECT_TRUE(m->SelectLanguage(kFrench));
  EXPECT_EQ(LanguageManager::GetText(1), "Commencer");
  EXPECT_FALSE(m->SelectLanguage(static_cast<int>(LanguageManager::SystemLanguage::German)));
  EXPECT_EQ(LanguageManager::GetText(1), "Commencer") << "an absent language changes nothing";

  // This table has no language column. An empty answer for id 1, instead of the earlier
  // "Commencer", shows that lookups now go to the new manager.
  Make("id,comment\n1,x\n");  // a later manager takes over
  EXPECT_EQ(LanguageManager::GetText(1), "");
}

TEST_F(TextsTest, ClientFillsEveryLabelItFindsOnce) {
  Make("English\nTwo_Words\n");
  engine::ObjectTemplate t;
  t.name = "Label";
  // The root is created with a RectTransform in place of the plain Transform, as the label's child
  // object also is.
  t.makeRoot = [](const std::string& n, engine::Transform* p) { return engine::GameObject::CreateWith<engine::RectTransform>(n, p); };
  t.build = [](engine::GameObject& root) {
    // The label sits on a child, not beside the client, so the client has to search below its own
    // object.
    engine::GameObject::CreateWith<engine::RectTransform>("Child", root.transform())->AddComponent<engine::TextComponent>();
    auto* client = root.AddComponent<Tarnkit::LanguageClient>();
    client->id = 1;
    // With this flag underscores become line breaks: "Two_Words" is shown as "Two" above "Words".
    client->isReplaceUnderscores = true;
  };
  auto* client = engine::InstantiateAs<Tarnkit::LanguageClient>(t);
  // One frame is run before the label is read, so the client has had its chance to fill it.
  engine.Tick(1.0f / 60.0f);
  ASSERT_TRUE(client->TMProTxt);
  EXPECT_EQ(client->TMProTxt->text(), "Two\nWords");
  EXPECT_FALSE(client->txt) << "no canvas label there: only the text component is written";
}

}  // namespace
