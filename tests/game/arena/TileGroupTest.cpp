// Tile groups: creation (levels, labels, side), capture on contact, the bounce gate and
// the level manager's win on the last capture.
#include <algorithm>
#include <cmath>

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
  ArenaEventLog events;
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
  ASSERT_EQ(events.entries.size(), 1u) << "the capture is told once";
  EXPECT_EQ(events.entries[0].what, "captured");
  EXPECT_EQ(events.entries[0].tile, loose);
  EXPECT_EQ(events.entries[0].level, 3) << "the level gained";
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

TEST_F(TileGroupTest, CapturesNextToASnappingTileLandOnTheGroupsGrid) {
  // Each tile is caught while the one before it is still on its way: a slot counts from
  // where its tile will rest, not from where the snap has got to.
  SetUpPlay({1});
  Tile* a = MakeTile("a", {2.6f, 0, 1.7f}, &neutral);
  Tile* b = MakeTile("b", {5.2f, 0, 1.7f}, &neutral);
  Tile* c = MakeTile("c", {5.2f, 0, 4.3f}, &neutral);
  MakeTile("keep", {0, 0, 40}, &neutral);
  Frames(1);
  group->OnCollisionEnter(ContactWith(a->gameObject()));
  Seconds(0.1f);
  group->OnCollisionEnter(ContactWith(b->gameObject()));
  Seconds(0.1f);
  group->OnCollisionEnter(ContactWith(c->gameObject()));
  EXPECT_TRUE(a->snapping() && b->snapping() && c->snapping());
  Seconds(0.5f);
  EXPECT_FALSE(c->snapping());
  const glm::vec3 grid[] = {{2.5f, 0, 0}, {5.0f, 0, 0}, {5.0f, 0, 2.5f}};
  Tile* caught[] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(glm::distance(caught[i]->transform()->localPosition(), grid[i]), 0.0f, 1e-4f)
        << caught[i]->gameObject()->name();
  }
}

TEST_F(TileGroupTest, NoCapturedTileLeavesTheWallsWhateverTheThrow) {
  // A closed box of walls; the group is driven at a wall with a tile to catch just in front
  // of it, so the catch is still snapping (its own box off) when the group meets the wall.
  constexpr float kHalf = 6.25f;  // inner half size: five cells
  struct Case {
    glm::vec3 direction;
    float speed;
  };
  // The stick drives at 12, a throw starts at 30.
  const Case cases[] = {{{0, 0, 1}, 12}, {{0, 0, 1}, 30}, {{1, 0, 0}, 20}, {{-1, 0, 0}, 30}, {{0, 0, -1}, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction.x << "," << c.direction.z << " speed " << c.speed);
    SetUpPlay({1});
    group->Rigidbody()->SetConstraints(engine::FreezePositionY | engine::FreezeRotation);
    group->transform()->SetPosition(-c.direction * 5.0f);
    for (glm::vec3 side : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
      engine::GameObject* wall = engine::GameObject::Create("wall");
      // As thick as the arena's: a held stick must not push a tile through in one step.
      constexpr float kThick = 3.0f;
      wall->transform()->SetPosition(side * (kHalf + kThick * 0.5f));
      const glm::vec3 across = glm::abs(glm::vec3(side.z, 0, side.x));
      wall->AddComponent<engine::BoxCollider>()->SetSize(glm::abs(side) * kThick + across * (2 * kHalf + 2 * kThick) +
                                                         glm::vec3(0, 1, 0));
    }
    // Without a body of its own, as level tiles are: caught, its box joins the group's body.
    MakeTile("catch", c.direction * 2.5f, &neutral)->Rigidbody()->SetEnabled(false);
    MakeTile("keep", {40, 0, 40}, &neutral);
    Frames(1);
    // Driven like a held stick for the first second (a throw would be slowed by the catch),
    // then left to come to rest.
    for (int f = 0; f < 60; ++f) {
      group->Rigidbody()->SetVelocity(c.direction * c.speed);
      Frames(1);
    }
    Seconds(1.0f);
    ASSERT_EQ(group->tiles().size(), 2u) << "the tile was caught";
    for (Tile* t : group->tiles()) {
      const glm::vec3 p = t->transform()->position();
      EXPECT_LE(std::max(std::abs(p.x), std::abs(p.z)) + kTileSize * 0.5f, kHalf + 0.05f) << t->gameObject()->name();
    }
    engine::DestroyImmediate(group->gameObject());
    const std::vector<engine::GameObject*> left = engine.scene().roots();
    for (engine::GameObject* go : left) engine::DestroyImmediate(go);
  }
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
