// Tile groups: creation (levels, labels, side), capture on contact, the bounce gate and
// the level manager's win on the last capture.
#include "tests/game/arena/ArenaFixture.h"

namespace arena_test {
namespace {

class TileGroupTest : public ArenaTest {
 protected:
  TileGroup* group = nullptr;
  void SetUpPlay(std::vector<int> levels = {1}) {
    MakeManager();
    group = MakeGroup("group", {0, 0, 0}, levels, &ally);
    Frames(1);  // first frames: movement allowed, sides taken, worldPos filled
  }
};

TEST_F(TileGroupTest, CreationSumsTheLevelsAndKeepsOnlyTheFirstLabel) {
  group = MakeGroup("group", {0, 0, 0}, {1, 2, 3}, &ally);
  EXPECT_EQ(group->Level, 6);
  const auto& tiles = group->tiles();
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(tiles[0]->Level, 6);
  EXPECT_EQ(LabelText(tiles[0]), "LVL 6");
  EXPECT_TRUE(LabelShown(tiles[0]));
  EXPECT_FALSE(LabelShown(tiles[1]));
  EXPECT_FALSE(LabelShown(tiles[2]));
  EXPECT_EQ(group->team(), nullptr) << "the side comes on the first frame";
  Frames(1);
  EXPECT_EQ(group->team(), &ally);
}

TEST_F(TileGroupTest, AContactCapturesALooseTileThroughThePhysicsStep) {
  SetUpPlay({2});
  Tile* loose = MakeTile("loose", {2.7f, 0, 0.3f}, &neutral, 3);
  Frames(1);
  ASSERT_TRUE(manager->IsRegistered(loose));
  Tile* other = MakeTile("keep", {2.7f, 0, 30}, &neutral);  // keeps the registry from emptying
  Frames(1);
  group->Rigidbody()->SetVelocity({3, 0, 0});
  for (int i = 0; i < 30 && loose->transform()->parent() != group->transform(); ++i) Frames(1);
  ASSERT_EQ(loose->transform()->parent(), group->transform());
  EXPECT_EQ(group->Level, 5);
  EXPECT_EQ(LabelText(group->tiles()[0]), "LVL 5");
  EXPECT_FALSE(LabelShown(loose));
  EXPECT_EQ(loose->Team(), &ally);
  EXPECT_EQ(MaterialOf(loose)->GetColor("_FillColor"), ally.color);
  EXPECT_FALSE(manager->IsRegistered(loose));
  EXPECT_TRUE(manager->IsRegistered(other));
  EXPECT_TRUE(PlayerTileGroup::_canMove) << "not the last tile";
  EXPECT_FALSE(group->bouncePending()) << "not gliding: no bounce";
  group->Rigidbody()->SetVelocity({0, 0, 0});
  Seconds(0.4f);
  EXPECT_NEAR(glm::distance(loose->transform()->localPosition(), glm::vec3(2.5f, 0, 0)), 0.0f, 1e-3f)
      << "snapped onto the group tile's right slot";
  EXPECT_EQ(MaterialOf(loose)->GetFloat("_ProgressBorder"), 1.0f);
}

TEST_F(TileGroupTest, CapturingTheLastRegisteredTileWinsAndStillCountsIt) {
  SetUpPlay({2});
  Tile* last = MakeTile("last", {2.5f, 0, 0}, &neutral, 4);
  Frames(1);
  const int before = Tarnkit::SaveManager::saveContainer.progression.level;
  group->OnCollisionEnter(ContactWith(last->gameObject()));
  EXPECT_FALSE(PlayerTileGroup::_canMove) << "won";
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, before + 1);
  ASSERT_EQ(group->tiles().size(), 2u);
  EXPECT_EQ(group->tiles()[1], last);
  EXPECT_EQ(group->Level, 6);
  EXPECT_EQ(LabelText(group->tiles()[0]), "LVL 6");
  EXPECT_EQ(manager->stats().tilesCaptured, 1);
}

TEST_F(TileGroupTest, ContactsAreIgnoredWhileMovementIsOff) {
  SetUpPlay({1});
  Tile* loose = MakeTile("loose", {2.5f, 0, 0}, &neutral);
  Frames(1);
  PlayerTileGroup::_canMove = false;
  PlayerTileGroup::_moving = true;
  group->OnCollisionEnter(ContactWith(loose->gameObject()));
  EXPECT_EQ(group->tiles().size(), 1u);
  EXPECT_EQ(loose->transform()->parent(), nullptr);
  EXPECT_FALSE(group->bouncePending());
  EXPECT_EQ(group->Level, 1);
  EXPECT_TRUE(manager->IsRegistered(loose));
}

TEST_F(TileGroupTest, OneBounceWhileGlidingBouncesEveryTileOnceAtRest) {
  SetUpPlay({1});
  Tile* a = MakeTile("a", {2.5f, 0, 0}, &neutral);
  Tile* b = MakeTile("b", {0, 0, 2.5f}, &neutral);
  engine::GameObject* wall = engine::GameObject::Create("wall");
  wall->AddComponent<engine::BoxCollider>();
  MakeTile("keep", {0, 0, 40}, &neutral);
  Frames(1);
  PlayerTileGroup::_moving = true;
  group->OnCollisionEnter(ContactWith(wall));
  EXPECT_TRUE(group->bouncePending()) << "any contact starts it";
  group->OnCollisionEnter(ContactWith(a->gameObject()));
  group->OnCollisionEnter(ContactWith(b->gameObject()));
  group->OnCollisionEnter(ContactWith(a->gameObject()));  // already in the group: nothing more
  EXPECT_EQ(group->tiles().size(), 3u);
  EXPECT_EQ(group->Level, 3);
  Seconds(0.5f);  // still gliding: the routine waits; the captures' own bounces are over
  EXPECT_EQ(impulses(), 0u);
  PlayerTileGroup::_moving = false;
  Frames(1);
  EXPECT_FALSE(group->bouncePending());
  EXPECT_EQ(impulses(), 1u) << "one shake for the one routine";
  Frames(3);
  for (Tile* t : group->tiles()) EXPECT_GT(t->model->localScale().x, 1.0f) << t->gameObject()->name();

  // The next contact while gliding starts a new routine.
  PlayerTileGroup::_moving = true;
  group->OnCollisionEnter(ContactWith(wall));
  EXPECT_TRUE(group->bouncePending());
}

TEST_F(TileGroupTest, EqualDistancesGiveTheTileToTheEarlierGroupTile) {
  SetUpPlay({1, 1, 1});  // tiles at x = 0, 2.5 and 5
  Tile* loose = MakeTile("loose", {1.25f, 0, 2.5f}, &neutral);  // as near to t0 as to t1
  MakeTile("keep", {0, 0, 40}, &neutral);
  Frames(1);
  group->OnCollisionEnter(ContactWith(loose->gameObject()));
  const auto& tiles = group->tiles();
  EXPECT_TRUE(tiles[0]->forwardTileSlot->tileOcupied) << "t0 is earlier in the list";
  EXPECT_FALSE(tiles[1]->forwardTileSlot->tileOcupied);
}

TEST_F(TileGroupTest, AddImpulseForceReplacesTheVelocity) {
  MakeManager();
  group = MakeGroup("group", {0, 0, 0}, {1}, &ally, 2.0f);
  group->Rigidbody()->SetVelocity({0, 0, 7});
  group->AddImpulseForce({10, 0, 0});
  const glm::vec3 v = group->Rigidbody()->velocity();
  EXPECT_NEAR(v.x, 5.0f, 1e-4f) << "direction / mass";
  EXPECT_NEAR(v.z, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace arena_test
