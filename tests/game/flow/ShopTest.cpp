// The shop that sells: the skin catalogue as designers write it, buying and wearing skins
// with the saved coins, what survives a restart, and the shop window's button and message.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIGallery.h"
#include "game/flow/SavedMoney.h"
#include "game/flow/ShopWindow.h"
#include "game/flow/SkinCatalogue.h"
#include "game/flow/SkinShop.h"
#include "game/levels/SaveManager.h"
#include "game/shared/JsonAsset.h"
#include "tests/support/TempPath.h"

namespace {

namespace fs = std::filesystem;
using Result = SkinShop::Result;

// Gives each test a directory of its own for the preferences, the save and the catalogue file,
// then drives SkinShop and ShopWindow against them. PlayerPrefs, SaveManager and the data
// directory are process-wide, so the constructor and the destructor both reset them; otherwise one
// test's purchases would show up in the next. A shop takes the catalogue and the money from the
// fixture, and what it stores goes to the preferences, while the coins reach the save once the
// money is bound to it.
class ShopTest : public testing::Test {
 protected:
  ShopTest() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Application::SetDataDirectory(dir.string());
    engine::PlayerPrefs::Reload();
    Tarnkit::SaveManager::ResetStatics();
    catalogue = Catalogue(kSkins);
  }
  ~ShopTest() override {
    // The destructor body runs while the members are still alive, so the money can be unbound here
    // before it is destroyed. Tests that never bound it pass through the same call.
    SavedMoney::Unbind(money);
    Tarnkit::SaveManager::ResetStatics();
    engine::Application::SetDataDirectory("");
    // Reloading after the directory has changed drops the values read from this test's files, so
    // the next test does not start with them.
    engine::PlayerPrefs::Reload();
    fs::remove_all(dir);
  }

  // One free and one priced skin of each kind: the free one is the default a shop falls back to.
  // The order matters too, because the window test fills its gallery from the loaded list and
  // selects by index: 0 is classic, 1 is ocean, 3 is arctic.
  static constexpr const char* kSkins = R"({
    "tileSkins": [{"id": "classic", "title": "Classic", "price": 0},
                  {"id": "ocean", "title": "Ocean", "price": 100, "color": [0.1, 0.7, 0.7, 1]}],
    "unitSkins": [{"id": "field", "title": "Field", "price": 0},
                  {"id": "arctic", "title": "Arctic", "price": 300, "color": [0.9, 0.9, 1, 1]}]})";

  // Overwrites the same file on each call. The stream is a temporary that dies at the end of its
  // statement, so the text is flushed and closed before Load opens the file. Text that breaks a
  // rule of the catalogue leaves here as an AssetError.
  SkinCatalogue Catalogue(const std::string& text) {
    const fs::path file = dir / "skins.json";
    std::ofstream(file) << text;
    return SkinCatalogue::Load(file.string());
  }
  /// A restart: the preferences are read from the file again.
  static void Restart() { engine::PlayerPrefs::Reload(); }

  fs::path dir = test_support::UniqueTempPath("tl_shop");
  SkinCatalogue catalogue;
  Framework::Int64Value money{0};
  // Declared last, so it is built after the other members and destroyed first, while the money and
  // the catalogue still exist.
  engine::Engine engine;
};

TEST_F(ShopTest, TheGamesCatalogueSellsBothKindsAndABadFileIsRefusedByField) {
  const SkinCatalogue game = SkinCatalogue::Load(std::string(TL_SOURCE_DIR) + "/assets/skins.json");
  for (SkinKind kind : {SkinKind::Tile, SkinKind::Unit}) {
    ASSERT_NE(game.Default(kind), nullptr);
    int forSale = 0;
    // The comparison adds 1 for a priced skin of this kind and 0 otherwise, so free skins do not
    // count. The small catalogue above would reach just 1 per kind.
    for (const Skin& s : game.skins) forSale += s.kind == kind && s.price > 0;
    EXPECT_GE(forSale, 2);
  }
  struct Case {
    const char* text;
    const char* names;  // the message names this
  };
  // Indices in the expected names start at 0, so the repeated id is reported at the second entry,
  // [1]. The case with a price of 10 has no free tile skin, and the whole list is named instead of
  // an entry. Where unitSkins is empty as well, the message must still name the fault in the tile
  // list.
  const Case cases[] = {
      {R"({"tileSkins": [{"id": "a", "title": "A", "price": 0}, {"id": "a", "title": "B", "price": 5}],
           "unitSkins": [{"id": "u", "title": "U", "price": 0}]})", "tileSkins[1].id"},
      {R"({"tileSkins": [{"id": "a", "title": "A", "price": 10}], "unitSkins": [{"id": "u", "title": "U", "price": 0}]})",
       "tileSkins"},
      {R"({"tileSkins": [{"id": "a", "title": "A", "price": -1}], "unitSkins": []})", "tileSkins[0].price"},
      {R"({"tileSkins": [{"id": "a,b", "title": "A", "price": 0}], "unitSkins": []})", "tileSkins[0].id"},
      {R"({"tileSkins": [{"id": "a", "title": "A", "price": 0, "color": [2, 0, 0, 1]}], "unitSkins": []})",
       "tileSkins[0].color[0]"},
      {R"({"tileSkins": [{"id": "a", "title": "A", "price": 0}]})", "unitSkins"},
      // A text id is a row of the table after its header.
      {R"({"tileSkins": [{"id": "a", "title": "A", "price": 0, "text": 0}], "unitSkins": []})", "tileSkins[0].text"},
      {R"({"tileSkins": [{"id": "a", "title": "A", "price": 0}], "unitSkins": [{"id": "u", "title": "U", "price": 0,
           "text": "Field"}]})", "unitSkins[0].text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Catalogue(c.text);
      // Reached when nothing was thrown. It records a failure without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
    }
  }
  std::string error;
  std::ofstream(dir / "broken.json") << "{";
  // Unlike Load, this call reports the fault through the string and still returns a catalogue with
  // a default of both kinds, so a shop can be built on it.
  const SkinCatalogue fallback = SkinCatalogue::LoadOrDefaults((dir / "broken.json").string(), &error);
  EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
  EXPECT_NE(fallback.Default(SkinKind::Tile), nullptr);
  EXPECT_NE(fallback.Default(SkinKind::Unit), nullptr);
}

TEST_F(ShopTest, BuyingPaysOnceWearsTheSkinAndRefusesWhatCannotBePaid) {
  SkinShop shop(catalogue, money);
  EXPECT_TRUE(shop.IsEquipped("classic"));
  EXPECT_TRUE(shop.IsEquipped("field"));
  EXPECT_FALSE(shop.Owns("ocean"));

  // One coin short of ocean's 100, the closest amount that must be refused.
  money.SetValue(99);
  EXPECT_EQ(shop.Buy("ocean"), Result::NotEnoughCoins);
  EXPECT_EQ(money.value(), 99);
  EXPECT_FALSE(shop.Owns("ocean"));
  EXPECT_EQ(shop.Equip("ocean"), Result::NotOwned);
  EXPECT_TRUE(shop.IsEquipped("classic"));

  money.SetValue(350);
  // The counter is static and earlier tests may have moved it, so the check below compares with
  // this reading and not with a fixed number.
  const int version = SkinShop::Version();
  EXPECT_EQ(shop.Buy("ocean"), Result::Bought);
  EXPECT_EQ(money.value(), 250);
  EXPECT_TRUE(shop.Owns("ocean"));
  EXPECT_TRUE(shop.IsEquipped("ocean"));
  EXPECT_TRUE(shop.IsEquipped("field")) << "the other kind keeps what it wears";
  EXPECT_GT(SkinShop::Version(), version) << "looks that follow the skins see the change";
  EXPECT_EQ(shop.Buy("ocean"), Result::AlreadyOwned);
  EXPECT_EQ(money.value(), 250) << "paid once";
  EXPECT_EQ(shop.Buy("classic"), Result::AlreadyOwned) << "free skins are owned";
  EXPECT_EQ(shop.Buy("nothing"), Result::Unknown);

  EXPECT_EQ(shop.Equip("classic"), Result::Equipped);
  EXPECT_TRUE(shop.IsEquipped("classic"));
  EXPECT_FALSE(shop.IsEquipped("ocean"));
  EXPECT_EQ(shop.Equip("ocean"), Result::Equipped);
  EXPECT_EQ(money.value(), 250) << "wearing costs nothing";

  // Exactly the price is enough; a unit skin is worn beside the tile skin.
  money.SetValue(300);
  // 300 coins against a price of 300: the purchase goes through and leaves 0, so the test for
  // enough coins must accept equality.
  EXPECT_EQ(shop.Buy("arctic"), Result::Bought);
  EXPECT_EQ(money.value(), 0);
  EXPECT_TRUE(shop.IsEquipped("arctic"));
  EXPECT_TRUE(shop.IsEquipped("ocean"));
}

TEST_F(ShopTest, WhatIsOwnedAndWornSurvivesARestartAndTheCoinsGoFromTheSave) {
  Tarnkit::SaveManager::saveContainer.progression.coins = 500;
  // The coins are put in the record first because binding brings them into the money, which starts
  // at 0. The purchases below then take 100 and 300 from 500, and the record is left with 100.
  SavedMoney::Bind(money);
  {
    // The block ends this shop before the restart, so the one built later can know of the
    // purchases only through what was stored.
    SkinShop shop(catalogue, money);
    ASSERT_EQ(shop.Buy("ocean"), Result::Bought);
    ASSERT_EQ(shop.Buy("arctic"), Result::Bought);
    ASSERT_EQ(shop.Equip("classic"), Result::Equipped);
  }
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, 100);
  Tarnkit::SaveManager::ResetStatics();
  EXPECT_TRUE(fs::exists(dir / Tarnkit::SaveManager::filename));
  {
    std::ifstream in(dir / Tarnkit::SaveManager::filename);
    // The extra parentheses around the first argument keep this a variable; without them the line
    // would declare a function.
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The angle brackets pin the whole text of an element, so 1000 or 2100 would not match.
    EXPECT_NE(xml.find(">100<"), std::string::npos) << "the save holds the coins left: " << xml;
    EXPECT_EQ(xml.find("ocean"), std::string::npos) << "skins live in the preferences, the save keeps its format";
  }
  Restart();
  SkinShop shop(catalogue, money);
  EXPECT_TRUE(shop.Owns("ocean"));
  EXPECT_TRUE(shop.Owns("arctic"));
  EXPECT_TRUE(shop.IsEquipped("classic"));
  EXPECT_TRUE(shop.IsEquipped("arctic"));
}

TEST_F(ShopTest, StoredPreferencesThatDoNotMatchTheCatalogueWearTheDefaults) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, std::string>> strings;
    // Written under the owned list's key after the strings, so that the key holds an integer where
    // a list of ids is expected.
    int ownedAsInt;  // -1: none
  };
  // Being worn takes three things: the id is in the catalogue, the skin is owned, and its kind
  // fits the slot. The arctic case meets the first two and still falls back, because it is a unit
  // skin under the tile key.
  const Case cases[] = {
      {"an unknown id worn", {{SkinShop::kEquippedTileKey, "lava"}}, -1},
      {"a skin not bought worn", {{SkinShop::kEquippedTileKey, "ocean"}}, -1},
      {"a unit skin worn as tiles", {{SkinShop::kOwnedKey, "arctic"}, {SkinShop::kEquippedTileKey, "arctic"}}, -1},
      {"the owned list of another type", {{SkinShop::kEquippedTileKey, "ocean"}}, 7},
      {"a list of junk", {{SkinShop::kOwnedKey, ",,lava,,"}, {SkinShop::kEquippedTileKey, "lava"}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous case first. Nothing clears after the last one, so its junk list is still
    // stored when the purchase below is made.
    engine::PlayerPrefs::DeleteAll();
    for (const auto& [key, value] : c.strings) engine::PlayerPrefs::SetString(key, value);
    if (c.ownedAsInt >= 0) engine::PlayerPrefs::SetInt(SkinShop::kOwnedKey, c.ownedAsInt);
    SkinShop shop(catalogue, money);
    EXPECT_EQ(shop.Equipped(SkinKind::Tile)->id, "classic");
    EXPECT_EQ(shop.Equipped(SkinKind::Unit)->id, "field");
    EXPECT_FALSE(shop.Owns("ocean"));
  }
  // A good purchase after junk keeps the junk harmless and the purchase whole.
  money.SetValue(100);
  SkinShop shop(catalogue, money);
  EXPECT_EQ(shop.Buy("ocean"), Result::Bought);
  Restart();
  EXPECT_TRUE(shop.IsEquipped("ocean"));
}

TEST_F(ShopTest, APurchaseThatCannotBeStoredTakesNoCoins) {
  // A directory standing under the temporary file's name cannot be opened as a file, which makes
  // storing fail without changing any permissions.
  fs::create_directories(dir / (std::string(engine::PlayerPrefs::kFileName) + ".tmp"));  // no write can land
  money.SetValue(500);
  SkinShop shop(catalogue, money);
  // 500 coins cover the price of 100, so the refusal can come only from the failed write. The
  // coins, the ownership and the worn skin must all be as before.
  EXPECT_EQ(shop.Buy("ocean"), Result::NotSaved);
  EXPECT_EQ(money.value(), 500);
  EXPECT_FALSE(shop.Owns("ocean"));
  EXPECT_TRUE(shop.IsEquipped("classic"));
  EXPECT_FALSE(SkinShop::Message(Result::NotSaved).empty());
}

// The window as the player drives it: a card, then the action button.
TEST_F(ShopTest, TheWindowsButtonBuysEquipsAndSaysWhenTheCoinsFallShort) {
  SkinShop shop(catalogue, money);
  ShopWindow* window = nullptr;
  engine::Button* action = nullptr;
  engine::Text* caption = nullptr;
  engine::Text* message = nullptr;
  Framework::UIGallery* gallery = nullptr;
  {
    // The scope closes before the window is opened, so its gallery, shop, button and labels are
    // all set by then.
    engine::BuildScope build(engine);
    engine::GameObject* root = engine::GameObject::Create("Shop");
    window = root->AddComponent<ShopWindow>();
    gallery = engine::GameObject::Create("Gallery", root->transform())->AddComponent<Framework::UIGallery>();
    for (const Skin& s : catalogue.skins) gallery->items.push_back({s.id, s.title});
    action = engine::GameObject::Create("Action", root->transform())->AddComponent<engine::Button>();
    caption = engine::GameObject::CreateWith<engine::RectTransform>("Caption", action->transform())->AddComponent<engine::Text>();
    message = engine::GameObject::CreateWith<engine::RectTransform>("Message", root->transform())->AddComponent<engine::Text>();
    window->m_uiGallery = gallery;
    window->m_skinShop = &shop;
    window->m_actionButton = action;
    window->m_actionLabel = caption;
    window->m_messageLabel = message;
  }
  window->Open("test", false, false);
  ASSERT_TRUE(gallery->Select(1));  // ocean, 100
  EXPECT_EQ(caption->text(), "BUY 100");
  // The coins change after the card was chosen, so the press has to judge by the amount at that
  // moment. The refusal leaves the caption offering the same purchase.
  money.SetValue(40);
  action->onClick.Invoke();
  EXPECT_EQ(message->text(), "NOT ENOUGH COINS");
  EXPECT_EQ(window->lastResult(), Result::NotEnoughCoins);
  EXPECT_EQ(money.value(), 40);
  EXPECT_EQ(caption->text(), "BUY 100");

  // 140 less the price of 100 leaves 40. The purchase also wears the skin, which is why the
  // caption skips EQUIP and goes straight to EQUIPPED.
  money.SetValue(140);
  action->onClick.Invoke();
  EXPECT_EQ(message->text(), "BOUGHT!");
  EXPECT_EQ(money.value(), 40);
  EXPECT_EQ(caption->text(), "EQUIPPED");
  EXPECT_FALSE(action->interactable()) << "nothing to do for what is worn";

  ASSERT_TRUE(gallery->Select(0));  // classic, owned
  EXPECT_EQ(message->text(), "") << "a new card starts a new message";
  EXPECT_EQ(caption->text(), "EQUIP");
  action->onClick.Invoke();
  EXPECT_EQ(message->text(), "EQUIPPED");
  EXPECT_TRUE(shop.IsEquipped("classic"));
  EXPECT_EQ(caption->text(), "EQUIPPED");

  // Closed and opened again (the window is reused): one press is one purchase.
  window->Close(Framework::WindowCloseMode::UserControlled, false);
  window->gameObject()->SetActive(true);
  window->Open("test", false, false);
  ASSERT_TRUE(gallery->Select(3));  // arctic, 300
  // Enough for the price twice, so a second charge could not hide behind a lack of coins: one
  // payment leaves 300, two would leave 0.
  money.SetValue(600);
  action->onClick.Invoke();
  EXPECT_EQ(money.value(), 300);
}

}  // namespace
