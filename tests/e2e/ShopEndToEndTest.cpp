// The shop as a player uses it: SHOP on the menu, a card, the action button; the skin bought
// shows on the level behind the shop at once, in play, and after a restart.
#include <string>

#include "content/SkinLooks.h"
#include "content/TeamTint.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/flow/GameWindowDirectory.h"
#include "tests/e2e/FlowGame.h"

namespace e2e {
namespace {

// The helpers find shop objects by name under the open window at every call, so nothing is held
// across a change of the window. Taps land on screen positions as a finger's would, and results
// are read back from the shown texts and from the materials of tiles and units.
class ShopEndToEnd : public FlowEndToEnd {
 protected:
  // Depth-first search that tests a child before its descendants and leaves out the root itself.
  // With duplicate names the first one met wins; null means no match.
  static engine::Transform* Below(engine::Transform* root, const std::string& name) {
    for (engine::Transform* c : root->children()) {
      if (c->gameObject()->name() == name) return c;
      if (engine::Transform* t = Below(c, name)) return t;
    }
    return nullptr;
  }
  static engine::Transform* InShop(const std::string& name) {
    Framework::Window* shop = OpenWindow(GameWindowDirectory::kShopWindow);
    return shop ? Below(shop->transform(), name) : nullptr;
  }
  // The tap goes to the midpoint of two opposite corners, the centre of the object. The cast needs
  // the name to belong to a UI object, one laid out by a RectTransform.
  static void TapInShop(engine::Engine& e, const std::string& name) {
    engine::Transform* t = InShop(name);
    ASSERT_NE(t, nullptr) << name;
    glm::vec2 corners[4];
    ASSERT_TRUE(static_cast<engine::RectTransform*>(t)->GetScreenCorners(corners));
    Tap(e, (corners[0] + corners[2]) * 0.5f);
  }
  // A closed shop, an unknown name and an object without text all give "(none)", so a failed
  // comparison prints something readable.
  static std::string ShopText(const std::string& name) {
    engine::Transform* t = InShop(name);
    auto* text = t ? t->gameObject()->GetComponentInChildren<engine::Text>() : nullptr;
    return text ? text->text() : "(none)";
  }
  static glm::vec4 TileColour(const Tile& tile, const char* property) {
    return tile.MeshRenderer()->material()->GetColor(property);
  }
  static PlayerTileGroup* Player(engine::Engine& e) { return e.scene().FindObjectOfType<PlayerTileGroup>(); }
  // The colour of the first marked part of the unit on `tile`.
  static glm::vec4 UnitColour(const Tile& tile) {
    // The fallback of -1 in every channel matches no real colour, so a missing tint or part fails
    // the comparison instead of crashing the test.
    const auto* tint = tile.gameObject()->GetComponentInChildren<content::TeamTint>();
    return tint && !tint->parts.empty() && tint->parts[0] ? tint->parts[0]->material()->color() : glm::vec4(-1.0f);
  }
};

TEST_F(ShopEndToEnd, ASkinBoughtInTheShopShowsAtOnceInPlayAndAfterARestart) {
  const Skin* ocean = content::Shop().catalogue().Find("ocean");
  const Skin* arctic = content::Shop().catalogue().Find("arctic");
  ASSERT_TRUE(ocean && arctic && ocean->hasColor && arctic->hasColor) << "the game's catalogue sells these";
  {
    engine::Engine game;
    StartGame(game);
    ASSERT_TRUE(WaitForMenu(game));
    const Tile* first = Player(game)->tiles().front();
    // Kept to show further down that the purchase changed the tile, and that it did not wear the
    // ocean colour from the start.
    const glm::vec4 before = TileColour(*first, "_EmptyColor");
    ASSERT_TRUE(TapObject(game, "ShopButton"));
    ASSERT_TRUE(WaitForWindow(game, GameWindowDirectory::kShopWindow));

    TapInShop(game, "ocean");
    EXPECT_EQ(ShopText("ActionButton"), "BUY " + std::to_string(ocean->price));
    TapInShop(game, "ActionButton");
    EXPECT_EQ(ShopText("Message"), "NOT ENOUGH COINS") << "a new player has no coins";
    EXPECT_EQ(content::Flow().money.value(), 0);

    // Both prices plus 5, so the 5 left at the end shows that each skin was charged exactly once.
    // With prices of 100 and 150, say, 255 coins fall to 155 and then to 5.
    content::Flow().money.SetValue(ocean->price + arctic->price + 5);  // as if levels were won
    TapInShop(game, "ActionButton");
    EXPECT_EQ(ShopText("Message"), "BOUGHT!");
    // One tap both buys and equips; no second tap is made before the colour is checked.
    EXPECT_EQ(ShopText("ActionButton"), "EQUIPPED");
    Frames(game, 2);
    EXPECT_EQ(TileColour(*first, "_EmptyColor"), ocean->color) << "the level behind the shop wears it";
    EXPECT_NE(before, ocean->color);
    TapInShop(game, "arctic");
    TapInShop(game, "ActionButton");
    Frames(game, 2);
    // The two skins are worn together: ocean colours the tiles, arctic the unit standing on them.
    EXPECT_EQ(UnitColour(*first), arctic->color);
    EXPECT_EQ(content::Flow().money.value(), 5);
    EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, 5) << "the coins left are saved";

    TapInShop(game, "CloseButton");
    Frames(game, 2);
    TakeLevelOnesFirstTile(game);
    Frames(game, 30);
    // The newest tile is last in the group. The check against the first tile makes sure a capture
    // really happened before its fill colour is read.
    const Tile* captured = Player(game)->tiles().back();
    ASSERT_NE(captured, first);
    EXPECT_EQ(TileColour(*captured, "_FillColor"), ocean->color) << "a captured tile fills with the skin";
  }
  // A new process: the preferences and the save are read again.
  Tarnkit::SaveManager::ResetStatics();
  engine::PlayerPrefs::Reload();
  // The first engine went with the block above, and the statics that outlive it were reset, so the
  // colours and coins below must come from what was stored.
  engine::Engine game;
  StartGame(game);
  ASSERT_TRUE(WaitForMenu(game));
  const Tile* first = Player(game)->tiles().front();
  EXPECT_EQ(TileColour(*first, "_EmptyColor"), ocean->color);
  EXPECT_EQ(UnitColour(*first), arctic->color);
  EXPECT_EQ(content::Flow().money.value(), 5);
}

}  // namespace
}  // namespace e2e
