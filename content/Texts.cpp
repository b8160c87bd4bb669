/*
 * Loads the text table into a LanguageManager and answers text requests from it. StartTexts hooks
 * up the caption and ads lookups, builds the manager from the csv and lets ChooseColumn pick a
 * language. From then on an enum word goes through RowOf to a row id, and through Tx to the
 * manager's text. The override string is read only while the manager is being set up, so it has to
 * be set before StartTexts.
 */
#include "content/Texts.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/services/LanguageManager.h"
#include "game/shared/Captions.h"
#include "sdk/ads/AdsPanel.h"

namespace content {

using Tarnkit::LanguageManager;

namespace {

// A function-local static, built on first call; the empty string means no override.
std::string& Override() {
  static std::string language;
  return language;
}

std::string ReadTable() {
  const std::string path = AssetPath("texts.csv");
  std::ifstream in(path, std::ios::binary);
  // On failure the empty string is handed on as the table, so the manager is still created and the
  // game still starts.
  if (!in) {
    std::fprintf(stderr, "texts: cannot read %s: captions are empty\n", path.c_str());
    return {};
  }
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// The first of the candidates that names a language the table has.
void ChooseColumn(LanguageManager& manager) {
  // The push order is the priority. A candidate that names a known language the table lacks is
  // passed over too: with "fr" as override and no French column, the stored preference is tried
  // next. If none is accepted, no language is selected here.
  std::vector<std::string> candidates;
  if (!Override().empty()) candidates.push_back(Override());
  const std::string stored = engine::PlayerPrefs::GetString(kLanguagePreference);
  if (!stored.empty()) candidates.push_back(stored);
  for (const std::string& l : engine::Application::PreferredLanguages()) candidates.push_back(l);
  for (const std::string& c : candidates) {
    const std::optional<int> language = LanguageManager::LanguageFromName(c);
    if (language && manager.SelectLanguage(*language)) return;
  }
}

// The table's row for each word the game's own code writes.
int RowOf(Caption caption) {
  switch (caption) {
    case Caption::BuyFormat: return TextId::kBuyFormat;
    case Caption::Equip: return TextId::kEquip;
    case Caption::Equipped: return TextId::kEquipped;
    case Caption::NotEnoughCoins: return TextId::kNotEnoughCoins;
    case Caption::Bought: return TextId::kBought;
    case Caption::BuyItFirst: return TextId::kBuyItFirst;
    case Caption::NotSaved: return TextId::kNotSaved;
    case Caption::LevelFormat: return TextId::kLevelLowerFormat;
    case Caption::CoinsFormat: return TextId::kCoinsFormat;
    case Caption::CannotBePlayedFormat: return TextId::kCannotBePlayedFormat;
    case Caption::LevelShortFormat: return TextId::kLevelShortFormat;
    case Caption::SaveCannotOpenFormat: return TextId::kSaveCannotOpenFormat;
    case Caption::SaveValuesResetFormat: return TextId::kSaveValuesResetFormat;
    case Caption::SaveUnreadableFormat: return TextId::kSaveUnreadableFormat;
    case Caption::SaveKeptAsFormat: return TextId::kSaveKeptAsFormat;
    case Caption::SaveNotKeptFormat: return TextId::kSaveNotKeptFormat;
    case Caption::SaveFailedFormat: return TextId::kSaveFailedFormat;
    case Caption::UnplayableKeptFormat: return TextId::kUnplayableKeptFormat;
    case Caption::TileLeftEmptyFormat: return TextId::kTileLeftEmptyFormat;
    case Caption::WorldPictureSkippedFormat: return TextId::kWorldPictureSkippedFormat;
    case Caption::CatalogueNotReadFormat: return TextId::kCatalogueNotReadFormat;
    case Caption::Count: break;
  }
  // Reached for Count or a value outside the enum; ids in TextId start at 1, so 0 names none of
  // them.
  return 0;
}

// The table's row for each word the ads stand-in draws.
int RowOf(sdk::AdsPanel::Word word) {
  using Word = sdk::AdsPanel::Word;
  switch (word) {
    case Word::Advert: return TextId::kAdvert;
    case Word::RewardedVideo: return TextId::kRewardedVideo;
    case Word::Note: return TextId::kAdsStandInNote;
    case Word::Banner: return TextId::kAdsBanner;
    case Word::ClosesInFormat: return TextId::kAdClosesInFormat;
    case Word::CloseWithX: return TextId::kAdCloseWithX;
    case Word::Count: break;
  }
  return 0;
}

}  // namespace

std::string AdsWordsText(sdk::AdsPanel::Word word) { return Tx(RowOf(word)); }

std::string CaptionText(Caption caption) { return Tx(RowOf(caption)); }

void SetLanguageOverride(const std::string& language) {
  if (!language.empty() && !LanguageManager::LanguageFromName(language)) {
    std::fprintf(stderr, "--lang: no language \"%s\" (English, French, German or a code such as fr): ignored\n",
                 language.c_str());
    // An unknown name also drops an override set earlier, leaving the choice to the stored
    // preference and the system's languages.
    Override().clear();
    return;
  }
  Override() = language;
}

void StartTexts() {
  // Looked up on every use, so a change of language shows at the next refresh.
  Captions::SetLookup(CaptionText);
  sdk::AdsPanel::SetWordsLookup(AdsWordsText);
  // The lookups above are set on every call, but a manager that already exists keeps its table and
  // its column.
  if (LanguageManager::Instance()) return;
  // A template, so the table is in before the creation step parses it.
  engine::ObjectTemplate t;
  t.name = "LanguageManager";
  // The file is read here, as the lambda is made; the build step only copies the captured text
  // into the component.
  t.build = [table = ReadTable()](engine::GameObject& root) {
    root.AddComponent<LanguageManager>()->localizationText = table;
  };
  // The column is chosen after instantiation because SelectLanguage can only accept a language
  // once the table is parsed.
  if (LanguageManager* manager = engine::InstantiateAs<LanguageManager>(t)) ChooseColumn(*manager);
}

std::string Tx(int id) { return LanguageManager::GetText(id); }

// Replaces the first "{0}" only: "LVL {0}" with "7" gives "LVL 7". A text without the marker comes
// back unchanged, and the value is dropped.
std::string Tx(int id, const std::string& value) {
  std::string s = Tx(id);
  const size_t at = s.find("{0}");
  if (at != std::string::npos) s.replace(at, 3, value);
  return s;
}

// Every underscore becomes a line break, so a row shown this way cannot contain a visible one.
std::string TxLines(int id) {
  std::string s = Tx(id);
  std::replace(s.begin(), s.end(), '_', '\n');
  return s;
}

}  // namespace content
