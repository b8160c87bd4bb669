// The game's own text table: every id the code names has words in every language, the
// fixed rows hold what the screens expect, and the words the game's code writes follow the
// language in use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "content/Texts.h"
#include "engine/core/Engine.h"
#include "game/flow/SkinShop.h"
#include "game/services/LanguageManager.h"
#include "game/shared/Captions.h"

namespace {

using Tarnkit::LanguageManager;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// The ids as the header declares them, so a new id is checked without a second list.
std::map<std::string, int> DeclaredIds() {
  const std::string header = ReadFile(fs::path(TL_SOURCE_DIR) / "content" / "Texts.h");
  const std::regex declaration(R"(static constexpr int (k\w+) = (\d+);)");
  std::map<std::string, int> ids;
  for (auto it = std::sregex_iterator(header.begin(), header.end(), declaration); it != std::sregex_iterator(); ++it) {
    ids[(*it)[1]] = std::stoi((*it)[2]);
  }
  return ids;
}

TEST(GameTextTable, EveryDeclaredIdHasWordsInEveryLanguage) {
  const std::map<std::string, int> ids = DeclaredIds();
  ASSERT_GE(ids.size(), 40u) << "the header's ids were not found";
  const auto columns = LanguageManager::ParseTable(ReadFile(fs::path(TL_SOURCE_DIR) / "assets" / "texts.csv"));
  ASSERT_EQ(columns.size(), 3u);
  const int expected[] = {static_cast<int>(LanguageManager::SystemLanguage::English),
                          static_cast<int>(LanguageManager::SystemLanguage::French),
                          static_cast<int>(LanguageManager::SystemLanguage::German)};
  for (size_t c = 0; c < columns.size(); ++c) {
    const auto& column = columns[c];
    EXPECT_EQ(column.language, expected[c]) << column.header;
    for (const auto& [name, id] : ids) {
      SCOPED_TRACE(column.header + " " + name);
      ASSERT_LT(static_cast<size_t>(id), column.texts.size());
      const std::string& words = column.texts[static_cast<size_t>(id)];
      EXPECT_FALSE(words.empty());
      EXPECT_EQ(words.find("(un"), std::string::npos) << "a spare row: " << words;
      EXPECT_EQ(words.find('\r'), std::string::npos);
    }
  }
}

TEST(GameTextTable, TheFixedRowsStayWhereTheScreensLookForThem) {
  const std::map<std::string, int> ids = DeclaredIds();
  const auto columns = LanguageManager::ParseTable(ReadFile(fs::path(TL_SOURCE_DIR) / "assets" / "texts.csv"));
  ASSERT_FALSE(columns.empty());
  const struct {
    const char* name;
    int id;
    const char* english;
  } rows[] = {{"kContinue", 15, "CONTINUE"},
              {"kRetry", 19, "RETRY"},
              {"kLevelComplete", 53, "LEVEL COMPLETE"},
              {"kLevelFailed", 54, "LEVEL FAILED"},
              {"kWorldFormat", 74, "WORLD {0}"}};
  for (const auto& r : rows) {
    EXPECT_EQ(ids.at(r.name), r.id) << r.name;
    EXPECT_EQ(columns[0].texts.at(static_cast<size_t>(r.id)), r.english) << r.name;
  }
}

TEST(GameTextTable, TheGamesOwnCaptionsFollowTheLanguageInUse) {
  content::SetLanguageOverride("");
  EXPECT_EQ(SkinShop::Message(SkinShop::Result::NotEnoughCoins), "NOT ENOUGH COINS") << "before the table: English";
  {
    engine::Engine engine;
    content::SetLanguageOverride("fr");
    content::StartTexts();
    ASSERT_NE(LanguageManager::Instance(), nullptr);
    EXPECT_EQ(SkinShop::Message(SkinShop::Result::NotEnoughCoins), "PAS ASSEZ DE PIÈCES");
    EXPECT_EQ(Captions::Get(Caption::BuyFormat, "250"), "ACHETER 250");
    EXPECT_EQ(Captions::Get(Caption::LevelFormat, "7"), "Niveau 7");
    ASSERT_TRUE(LanguageManager::Instance()->SelectLanguage(static_cast<int>(LanguageManager::SystemLanguage::German)));
    EXPECT_EQ(SkinShop::Message(SkinShop::Result::NotEnoughCoins), "NICHT GENUG MÜNZEN") << "a change shows at once";
    // Every caption has its row, in every language.
    for (int language : {10, 14, 15}) {
      ASSERT_TRUE(LanguageManager::Instance()->SelectLanguage(language));
      for (Caption c : {Caption::BuyFormat, Caption::Equip, Caption::Equipped, Caption::NotEnoughCoins, Caption::Bought,
                        Caption::BuyItFirst, Caption::NotSaved, Caption::LevelFormat, Caption::CoinsFormat,
                        Caption::CannotBePlayedFormat, Caption::LevelShortFormat}) {
        EXPECT_FALSE(content::CaptionText(c).empty()) << language << " " << Captions::English(c);
        // The English column and the built-in words agree: each caption reads its own row.
        if (language == 10) {
          EXPECT_EQ(content::CaptionText(c), Captions::English(c));
        }
      }
    }
    content::SetLanguageOverride("");
  }
}

}  // namespace
