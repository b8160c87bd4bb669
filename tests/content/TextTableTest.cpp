// The game's own text table: every id the code and the data files name has words in every
// language, the fixed rows hold what the screens expect, the font draws every letter, and
// the words the game's code writes follow the language in use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/StreamOverlay.h"
#include "content/Texts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "game/flow/SkinCatalogue.h"
#include "game/flow/SkinShop.h"
#include "game/services/LanguageManager.h"
#include "game/shared/Captions.h"
#include "sdk/ads/AdsPanel.h"

namespace {

using Tarnkit::LanguageManager;
namespace fs = std::filesystem;

// Holds the header's ids, the CSV table and the data files against one another. ReadFile gives the
// raw bytes, DeclaredIds turns the header into a map from name to row, and
// LanguageManager::ParseTable turns the CSV into one column per language, whose texts are indexed
// by id. Some tests compare just these parsed results; the captions test starts an engine and the
// text service and switches language as it runs, and the last one asks the font. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// The ids as the header declares them, so a new id is checked without a second list.
std::map<std::string, int> DeclaredIds() {
  const std::string header = ReadFile(fs::path(TL_SOURCE_DIR) / "content" / "Texts.h");
  // Group 1 is the name and group 2 the row, so "static constexpr int kRetry = 19;" gives
  // ids["kRetry"] = 19. A new id has to keep this spelling, spaces included, to be picked up.
  const std::regex declaration(R"(static constexpr int (k\w+) = (\d+);)");
  std::map<std::string, int> ids;
  for (auto it = std::sregex_iterator(header.begin(), header.end(), declaration); it != std::sregex_iterator(); ++it) {
    ids[(*it)[1]] = std::stoi((*it)[2]);
  }
  return ids;
}

TEST(GameTextTable, EveryDeclaredIdHasWordsInEveryLanguage) {
  const std::map<std::string, int> ids = DeclaredIds();
  // If the pattern stopped matching, the map would be empty and the loops below would pass without
  // checking a thing; the floor of 40 turns that into a failure.
  ASSERT_GE(ids.size(), 40u) << "the header's ids were not found";
  const auto columns = LanguageManager::ParseTable(ReadFile(fs::path(TL_SOURCE_DIR) / "assets" / "texts.csv"));
  ASSERT_EQ(columns.size(), 3u);
  // The columns must come in this order, since other tests take columns[0] as English. The count
  // asserted above also keeps expected[c] in range.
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
      // Spare rows hold filler text, so the check for empty words alone would let through an id
      // that points at one.
      EXPECT_EQ(words.find("(un"), std::string::npos) << "a spare row: " << words;
      EXPECT_EQ(words.find('\r'), std::string::npos);
    }
  }
}

TEST(GameTextTable, TheFixedRowsStayWhereTheScreensLookForThem) {
  const std::map<std::string, int> ids = DeclaredIds();
  const auto columns = LanguageManager::ParseTable(ReadFile(fs::path(TL_SOURCE_DIR) / "assets" / "texts.csv"));
  ASSERT_FALSE(columns.empty());
  // Each entry pins two things that can drift apart. Inserting a row in the CSV above row 19
  // leaves kRetry at 19 but moves RETRY to 20, so the id check passes and the words check fails.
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
    // The override goes in before StartTexts, because French is expected straight after it with no
    // call to SelectLanguage.
    content::SetLanguageOverride("fr");
    content::StartTexts();
    ASSERT_NE(LanguageManager::Instance(), nullptr);
    EXPECT_EQ(SkinShop::Message(SkinShop::Result::NotEnoughCoins), "PAS ASSEZ DE PIÈCES");
    EXPECT_EQ(Captions::Get(Caption::BuyFormat, "250"), "ACHETER 250");
    EXPECT_EQ(Captions::Get(Caption::LevelFormat, "7"), "Niveau 7");
    // Nothing is restarted between the two languages, so a message has to be looked up at each
    // call; one kept from the French table would fail here.
    ASSERT_TRUE(LanguageManager::Instance()->SelectLanguage(static_cast<int>(LanguageManager::SystemLanguage::German)));
    EXPECT_EQ(SkinShop::Message(SkinShop::Result::NotEnoughCoins), "NICHT GENUG MÜNZEN") << "a change shows at once";
    // Every caption and every word of the ads stand-in has its row, in every language.
    for (int language : {10, 14, 15}) {
      ASSERT_TRUE(LanguageManager::Instance()->SelectLanguage(language));
      // Count closes the enum, so a caption added before it is checked with no change here, as
      // long as the values run on from 0.
      for (int i = 0; i < static_cast<int>(Caption::Count); ++i) {
        const auto c = static_cast<Caption>(i);
        EXPECT_FALSE(content::CaptionText(c).empty()) << language << " " << Captions::English(c);
        // The English column and the built-in words agree: each caption reads its own row.
        if (language == 10) {
          EXPECT_EQ(content::CaptionText(c), Captions::English(c));
        }
      }
      for (int i = 0; i < static_cast<int>(sdk::AdsPanel::Word::Count); ++i) {
        const auto w = static_cast<sdk::AdsPanel::Word>(i);
        EXPECT_FALSE(content::AdsWordsText(w).empty()) << language << " " << sdk::AdsPanel::English(w);
        if (language == 10) {
          EXPECT_EQ(content::AdsWordsText(w), sdk::AdsPanel::English(w));
        }
      }
    }
    // The stand-in draws the table's words: its banner in German.
    sdk::AdsPanel* ads = sdk::AdsPanel::Ensure();
    ASSERT_NE(ads, nullptr);
    std::string banner;
    // The loop above ended on 15, so German is still selected. The banner's text is found by its
    // parent's name; if none matches, the string stays empty and the comparison fails.
    for (engine::Text* t : ads->gameObject()->GetComponentsInChildren<engine::Text>(true)) {
      if (t->gameObject()->transform()->parent()->gameObject()->name() == "Banner") banner = t->text();
    }
    EXPECT_EQ(banner, "Banner (Platzhalter-Werbung)");
    content::SetLanguageOverride("");
  }
}

// Rows named by data files rather than by the code: each skin's and each viewer message's
// text id, in every language. The file's own English must be its row's, or the id is off.
TEST(GameTextTable, TheSkinsAndOverlayMessagesNameRowsWithTheirWordsInEveryLanguage) {
  const auto columns = LanguageManager::ParseTable(ReadFile(fs::path(TL_SOURCE_DIR) / "assets" / "texts.csv"));
  ASSERT_EQ(columns.size(), 3u);
  struct Named {
    std::string where;
    int text;
    std::string english;
  };
  std::vector<Named> named;
  const SkinCatalogue skins = SkinCatalogue::Load(std::string(TL_SOURCE_DIR) + "/assets/skins.json");
  for (const Skin& skin : skins.skins) named.push_back({"skin " + skin.id, skin.text, skin.title});
  // The overlay is loaded by a bare file name, and TL_ASSETS says which folder it is in. The
  // variable is cleared before the error is asserted, so a failed load cannot leave it set for
  // later tests.
  setenv("TL_ASSETS", (fs::path(TL_SOURCE_DIR) / "assets").c_str(), 1);
  std::string error;
  const content::StreamOverlayData overlay = content::StreamOverlayData::Load("overlay.json", &error);
  unsetenv("TL_ASSETS");
  ASSERT_EQ(error, "");
  const std::pair<const char*, const std::vector<content::StreamOverlayData::Message>*> kinds[] = {
      {"talk", &overlay.talk}, {"perfect", &overlay.perfect}, {"bad", &overlay.bad}};
  for (const auto& [kind, messages] : kinds) {
    ASSERT_FALSE(messages->empty()) << kind;
    for (size_t i = 0; i < messages->size(); ++i) {
      named.push_back({std::string(kind) + "[" + std::to_string(i) + "]", (*messages)[i].text, (*messages)[i].says});
    }
  }
  for (const Named& n : named) {
    SCOPED_TRACE(n.where);
    ASSERT_GT(n.text, 0) << "no text id: the name would show in English in every language";
    for (const auto& column : columns) {
      ASSERT_LT(static_cast<size_t>(n.text), column.texts.size()) << column.header;
      const std::string& words = column.texts[static_cast<size_t>(n.text)];
      EXPECT_FALSE(words.empty()) << column.header;
      EXPECT_EQ(words.find("(un"), std::string::npos) << column.header << ": a spare row: " << words;
    }
    EXPECT_EQ(columns[0].texts[static_cast<size_t>(n.text)], n.english);
  }
}

TEST(GameTextTable, TheFontDrawsEveryLetterOfTheTable) {
  engine::Font* font = engine::Font::Default();
  if (!font) GTEST_SKIP() << "no DejaVu Sans on this machine: texts are not drawn at all";
  const std::string table = ReadFile(fs::path(TL_SOURCE_DIR) / "assets" / "texts.csv");
  std::string missing;
  // The file is decoded whole, so the header line and the separators need glyphs as well as the
  // words; the newline is the one character excused.
  for (uint32_t c : engine::DecodeUtf8(table)) {
    if (c == '\n' || font->HasGlyph(c)) continue;
    // The code point is written in decimal: È, hex C8, is listed as U+200. A letter is listed once
    // for each place it occurs.
    missing += "U+" + std::to_string(c) + " ";
  }
  EXPECT_EQ(missing, "") << "letters the font lacks would show as boxes";
}

}  // namespace
