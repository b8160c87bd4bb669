// Tiles: slot choice, snapping, labels, colours, animations, registration, slot probing.
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "game/arena/GameManager.h"
#include "tests/game/arena/ArenaFixture.h"

namespace arena_test {
namespace {

using TileTest = ArenaTest;

// A tie goes to the slot tried first, in the order right, left, forward, backward, which is also
// how the cases number them. From (0.5, 0, 9) the forward slot at (0, 0, 2.5) is about 6.5 away
// and the right one about 9.2, so forward wins.
TEST_F(TileTest, SnapATileChoosesTheNearestSlotAndKeepsTheEarlierOnATie) {
  struct Case {
    const char* what;
    glm::vec3 from;
    int slot;  // 0 right, 1 left, 2 forward, 3 backward
  };
  const Case cases[] = {
      {"right and forward tie", {5, 0, 5}, 0},
      {"left and backward tie", {-5, 0, -5}, 1},
      {"all four tie", {0, 3, 0}, 0},
      {"nearest forward", {0.5f, 0, 9}, 2},
      {"nearest backward", {1, 0, -4}, 3},
  };
  for (const Case& c : cases) {
    Tile* host = MakeTile("host", {0, 0, 0}, &ally);
    Tile* loose = MakeTile("loose", c.from, &neutral);
    TileSlot* slots[] = {host->rightTileSlot, host->leftTileSlot, host->forwardTileSlot, host->backwardTileSlot};
    host->SnapATile(loose);
    // Read with no frame in between: the slot is marked and the loose tile's box switched off
    // within the call, before the tile has moved. Checking all four slots also shows that no
    // second one is marked.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(slots[i]->tileOcupied, i == c.slot) << c.what << " slot " << i;
    EXPECT_FALSE(loose->BoxCollider()->enabled()) << "no contacts while snapping";
    // Long enough for the snap to finish, after which the box has to be back on or the tile could
    // no longer be touched.
    Seconds(0.4f);
    const glm::vec3 landed = loose->transform()->position();
    EXPECT_NEAR(glm::distance(landed, slots[c.slot]->transform()->position()), 0.0f, 1e-4f) << c.what;
    EXPECT_TRUE(loose->BoxCollider()->enabled()) << c.what;
    // Every case builds its host at the origin, so both tiles must go before the next round.
    engine::DestroyImmediate(host->gameObject());
    engine::DestroyImmediate(loose->gameObject());
  }
}

// The occupied mark does not steer the choice. The second tile at (4, 0, 1) is about 1.8 from the
// right slot and 4.3 from the forward one, so it goes right again and comes to rest exactly where
// the first tile already is.
TEST_F(TileTest, AnOccupiedSlotIsChosenAgainAndSnappingToItselfDoesNothing) {
  Tile* host = MakeTile("host", {0, 0, 0}, &ally);
  Tile* first = MakeTile("first", {4, 0, 0}, &neutral);
  Tile* second = MakeTile("second", {4, 0, 1}, &neutral);
  host->SnapATile(first);
  Seconds(0.5f);
  host->SnapATile(second);
  EXPECT_TRUE(host->rightTileSlot->tileOcupied);
  EXPECT_FALSE(host->forwardTileSlot->tileOcupied);
  Seconds(0.5f);
  EXPECT_NEAR(glm::distance(second->transform()->position(), glm::vec3(2.5f, 0, 0)), 0.0f, 1e-4f);

  const glm::vec3 before = host->transform()->position();
  // Treated like any other tile, the host would set off towards a slot 2.5 units from its own
  // centre with its box switched off. Both the position and the box must stay as they were.
  host->SnapATile(host);
  Seconds(0.5f);
  EXPECT_EQ(host->transform()->position(), before);
  EXPECT_TRUE(host->BoxCollider()->enabled());
}

TEST_F(TileTest, TheSnapTargetIsFixedInTheParentSpaceAndEndsWithAPunch) {
  engine::GameObject* parent = engine::GameObject::Create("parent");
  Tile* host = MakeTile("host", {0, 0, 0}, &ally, 1, parent->transform());
  Tile* loose = MakeTile("loose", {6, 0, 0}, &neutral);
  // The world position is kept on the change of parent, so the snap still starts from x = 6.
  loose->transform()->SetParent(parent->transform(), true);
  host->SnapATile(loose);
  // A target held in world space would end at 2.5 - 10 = -7.5 in the parent's space. One held in
  // the parent's space ends at 2.5 wherever the parent has gone.
  parent->transform()->SetPosition({10, 0, 0});  // the group moves on during the motion
  Seconds(0.4f);
  EXPECT_NEAR(glm::distance(loose->transform()->localPosition(), glm::vec3(2.5f, 0, 0)), 0.0f, 1e-4f);
  // The scale is read in the short time between landing and the end of the punch, so the wait
  // before it must not be lengthened freely.
  EXPECT_NE(loose->model->localScale(), glm::vec3(1.0f)) << "punching";
  Seconds(0.6f);
  EXPECT_NEAR(glm::distance(loose->model->localScale(), glm::vec3(1.0f)), 0.0f, 1e-4f) << "rests at its start";
}

TEST_F(TileTest, LabelShowsTheLevelAndHideLeveelSetsItsActiveState) {
  Tile* tile = MakeTile("t", {0, 0, 0}, &neutral, 7);
  EXPECT_EQ(LabelText(tile), "LVL 7");
  tile->SetLevel(12);
  EXPECT_EQ(tile->Level, 12);
  EXPECT_EQ(LabelText(tile), "LVL 12");
  // The argument is the state to show, in spite of the method's name: false hides the label and
  // true brings it back.
  tile->HideLeveel(false);
  EXPECT_FALSE(LabelShown(tile));
  tile->HideLeveel(true);
  EXPECT_TRUE(LabelShown(tile));

  // A holder without a text: SetLevel only stores the level.
  engine::BuildScope build(engine);
  // The holder is a bare object with nothing to write the level on. SetLevel must get past that
  // and still store the number.
  engine::GameObject* go = engine::GameObject::Create("bare");
  engine::GameObject* holder = engine::GameObject::Create("holder", go->transform());
  Tile* bare = go->AddComponent<Tile>();
  bare->_lvlHolder = holder;
  bare->_team = &neutral;
  bare->SetLevel(3);
  EXPECT_EQ(bare->Level, 3);
}

TEST_F(TileTest, CreationShowsTheSideColourAtOnceAndFillsLaterChanges) {
  Tile* tile = MakeTile("t", {0, 0, 0}, &neutral);
  engine::Material* m = MaterialOf(tile);
  EXPECT_EQ(m->GetColor("_EmptyColor"), neutral.color);
  // At border 0 only the empty colour is seen. A new side goes into the fill colour, and the
  // border then runs from 0 to 1 to uncover it.
  EXPECT_EQ(m->GetFloat("_ProgressBorder"), 0.0f);
  Tile* other = MakeTile("other", {5, 0, 0}, &neutral);
  EXPECT_NE(MaterialOf(other), m) << "each tile has its own material";
  // Noted before the first tile changes side, so that the last check can show a shared material if
  // there were one.
  const glm::vec4 otherFill = MaterialOf(other)->GetColor("_FillColor");

  tile->SetTeam(&ally, false);
  EXPECT_EQ(tile->Team(), &ally);
  EXPECT_EQ(m->GetColor("_FillColor"), ally.color);
  EXPECT_EQ(m->GetColor("_EmptyColor"), neutral.color) << "the empty colour stays under the fill";
  Seconds(0.15f);
  const float half = m->GetFloat("_ProgressBorder");
  EXPECT_GT(half, 0.0f);
  // InSine follows 1 - cos(t x 90 degrees), so halfway through its time it has reached only about
  // 0.29, where a linear fill would stand at 0.5.
  EXPECT_LT(half, 0.5f) << "InSine starts slowly";
  Seconds(0.2f);
  EXPECT_EQ(m->GetFloat("_ProgressBorder"), 1.0f);

  // The border is never reset: the second fill shows at once.
  tile->SetTeam(&enemy, false);
  EXPECT_EQ(m->GetColor("_FillColor"), enemy.color);
  // A fill started again from 0 would be far from 1 after a single frame, so this tells an
  // untouched border from a restarted one.
  Frames(1);
  EXPECT_EQ(m->GetFloat("_ProgressBorder"), 1.0f);
  EXPECT_EQ(MaterialOf(other)->GetColor("_FillColor"), otherFill) << "other tiles untouched";
}

TEST_F(TileTest, BounceTakesTheRestScaleFromTheTileItself) {
  Tile* tile = MakeTile("t", {0, 0, 0}, &ally);
  // With the model at 0.5 and the tile at 1, the two possible rest scales give different results:
  // the bounce must end at 1.
  tile->model->SetLocalScale(glm::vec3(0.5f));  // the model's own scale must not be the rest
  tile->bounceStrenght = 1.25f;
  tile->stretchDuration = 0.1f;
  tile->shrinkDuration = 0.2f;
  tile->Bounce();
  Seconds(0.1f);
  glm::vec3 s = tile->model->localScale();
  EXPECT_NEAR(s.x, 1.25f, 1e-3f);
  // Z shrinks by the inverse of the stretch, 1 / 1.25 = 0.8.
  EXPECT_NEAR(s.z, 0.8f, 1e-3f);
  EXPECT_NEAR(s.y, 0.5f, 1e-5f) << "Y is left alone during the stretch";
  // Halfway through the 0.2 s return, X should be near 1.125, between the peak and the rest scale.
  Seconds(0.1f);
  s = tile->model->localScale();
  EXPECT_GT(s.x, 1.0f);
  EXPECT_LT(s.x, 1.25f) << "returning linearly";
  // This makes 0.35 s in all, past the 0.1 s stretch and the 0.2 s return. Y has now gone to 1 as
  // well: the stretch left it alone, the return does not.
  Seconds(0.15f);
  EXPECT_NEAR(glm::distance(tile->model->localScale(), glm::vec3(1.0f)), 0.0f, 1e-5f);

  // A new bounce kills the running one rather than stacking on it.
  tile->Bounce();
  // Halfway into the stretch, so the second bounce begins from a scale that is not the rest scale.
  // The end must still be exactly 1, which fails if the rest is taken from the model in
  // mid-motion.
  Seconds(0.05f);
  tile->Bounce();
  Seconds(0.4f);
  EXPECT_NEAR(glm::distance(tile->model->localScale(), glm::vec3(1.0f)), 0.0f, 1e-5f);

  tile->bounceStrenght = 0.0f;  // a designer's slip: said and skipped, not a division by zero
  tile->Bounce();
  Frames(2);
  // The scale is still the one left by the previous bounce, which shows that the refused call
  // changed nothing.
  EXPECT_EQ(tile->model->localScale(), glm::vec3(1.0f));
}

TEST_F(TileTest, SpawnPopsTheModelInFromNothing) {
  Tile* tile = MakeTile("t", {0, 0, 0}, &ally);
  tile->Spawn();
  // The model vanishes inside the call itself, so it is not seen at full size for a frame before
  // it grows.
  EXPECT_EQ(tile->model->localScale(), glm::vec3(0.0f));
  Frames(1);
  EXPECT_GT(tile->model->localScale().x, 0.0f);
  Seconds(0.5f);
  EXPECT_NEAR(glm::distance(tile->model->localScale(), glm::vec3(1.0f)), 0.0f, 1e-4f);
}

TEST_F(TileTest, TilesOffTheAllySideRegisterOnTheirFirstFrame) {
  MakeManager();
  struct Case {
    const Team* team;
    bool registered;
  } const cases[] = {{&ally, false}, {&enemy, true}, {&neutral, true}};
  std::vector<Tile*> tiles;
  // The growing list gives the positions z = 0, 10 and 20, far enough apart that the tiles do not
  // touch.
  for (const Case& c : cases) tiles.push_back(MakeTile(c.team->name, {0, 0, 10.0f * float(tiles.size())}, c.team));
  EXPECT_EQ(manager->registeredTileCount(), 0) << "not before their first frame";
  Frames(1);
  // The tiles were added in the order of the cases, so one index serves both lists.
  for (size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(manager->IsRegistered(tiles[i]), cases[i].registered) << cases[i].team->name;
  EXPECT_EQ(manager->registeredTileCount(), 2);
}

TEST_F(TileTest, GameManagerPutsItsStartingTilesOnTheAllySide) {
  Tile* a = MakeTile("a", {0, 0, 0}, &neutral);
  Tile* b = MakeTile("b", {5, 0, 0}, &enemy);
  {
    // The side and the list of tiles are filled inside the scope, so they are there when the
    // manager starts. The two tiles exist before it with other sides, which it has to replace.
    engine::BuildScope build(engine);
    auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->allyteam = &ally;
    gm->allyTiles = {a, b};
  }
  Frames(1);
  EXPECT_EQ(a->Team(), &ally);
  EXPECT_EQ(b->Team(), &ally);
  // An animated change leaves the empty colour alone and only moves the fill. Finding the ally
  // colour here shows that the change was made without the animation.
  EXPECT_EQ(MaterialOf(b)->GetColor("_EmptyColor"), ally.color) << "at once";
}

// worldPos is a copy taken once per frame, so after a move it stays behind until the next frame
// runs. The test goes through the ways a tile can move: by itself, with its parent, after a
// capture, while disabled, and on a body moved by physics.
TEST_F(TileTest, WorldPosFollowsEveryMoveByTheNextFrameAndStopsWhileDisabled) {
  Tile* resting = MakeTile("resting", {5, 0, 0}, &neutral);
  engine::GameObject* group = engine::GameObject::Create("group");
  Tile* carried = MakeTile("carried", {2.5f, 0, 0}, &ally, 1, group->transform());
  Frames(1);
  EXPECT_EQ(resting->worldPos(), glm::vec3(5, 0, 0));
  EXPECT_EQ(carried->worldPos(), glm::vec3(2.5f, 0, 0));

  // Its own move, and a move of the object it stands on: both seen at the next frame.
  resting->transform()->SetPosition({7, 0, 1});
  group->transform()->SetPosition({0, 0, 10});
  EXPECT_EQ(resting->worldPos(), glm::vec3(5, 0, 0)) << "a frame old at most, not live";
  Frames(1);
  EXPECT_EQ(resting->worldPos(), glm::vec3(7, 0, 1));
  EXPECT_EQ(carried->worldPos(), glm::vec3(2.5f, 0, 10));

  // Captured: from then on it moves with the group.
  resting->transform()->SetParent(group->transform(), true);
  // The tile joined at (7, 0, 1) while the group stood at z = 10, so it sits at z = -9 within the
  // group. With the group at 20 that gives z = 11.
  group->transform()->SetPosition({0, 0, 20});
  Frames(1);
  EXPECT_EQ(resting->worldPos(), glm::vec3(7, 0, 11));

  // A disabled tile keeps its last copy, and catches up once enabled again.
  resting->SetEnabled(false);
  // The group moves 10 further while the tile is disabled. The copy stays at z = 11 and takes the
  // whole step to 21 on the first frame after the tile is enabled.
  group->transform()->SetPosition({0, 0, 30});
  Frames(1);
  EXPECT_EQ(resting->worldPos(), glm::vec3(7, 0, 11));
  resting->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(resting->worldPos(), glm::vec3(7, 0, 21));

  // Carried by a group's body, which physics moves every step.
  TileGroup* moving = MakeGroup("moving", {0, 0, 50}, {1}, &ally);
  moving->Rigidbody()->SetVelocity({3, 0, 0});
  // Half a second at 3 units per second covers up to 1.5, so a position past 1 shows that physics
  // really carried the tile.
  Frames(30);
  Tile* riding = moving->tiles()[0];
  EXPECT_GT(riding->transform()->position().x, 1.0f);
  EXPECT_NEAR(glm::distance(riding->worldPos(), riding->transform()->position()), 0.0f, 1e-4f);
}

// A carried tile's copy is worked out from its parent's matrix alone: it must be the
// tile's own position to the bit, whether its transform's matrix was dirty or clean, under
// a turned, scaled and moving chain, and after it moved within the group.
TEST_F(TileTest, CarriedTilesWorldPosIsTheirPositionToTheBit) {
  engine::GameObject* holder = engine::GameObject::Create("holder");
  // Uneven scale together with rotation makes the rounding depend on the order of the
  // multiplications. Comparing with EXPECT_EQ then shows a copy that is worked out by a different
  // order of steps.
  holder->transform()->SetLocalScale({1.5f, 1.0f, 0.75f});
  holder->transform()->SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
  engine::GameObject* group = engine::GameObject::Create("group", holder->transform());
  auto* body = group->AddComponent<engine::Rigidbody>();
  // A kinematic body is not moved by forces or contacts, so the group stands exactly where the
  // test puts it.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  Tile* dirty = MakeTile("dirty", {2.5f, 0.1f, 0.3f}, &ally, 1, group->transform());
  Tile* clean = MakeTile("clean", {-2.5f, 0.2f, 5.1f}, &ally, 1, group->transform());
  Frames(1);
  struct Move {
    glm::vec3 groupAt;
    float turn;
    glm::vec3 cleanLocal;  // the tile moved within the group (as a snap does)
  };
  // The values, such as 1/3, are mostly not exact in binary, so a difference in rounding has a
  // chance to show. The last two rows also change the second tile's place within the group.
  const Move moves[] = {{{0.1f, 0, 10.3f}, 0.7f, {-2.5f, 0.2f, 5.1f}},
                        {{1.0f / 3.0f, 0, 20.7f}, 1.9f, {-7.5f, 0.2f, 5.1f}},
                        {{-4.2f, 0.5f, 0.01f}, -2.2f, {0.3f, 0.0f, -2.5f}}};
  for (const Move& m : moves) {
    group->transform()->SetLocalPosition(m.groupAt);
    group->transform()->SetLocalRotation(glm::angleAxis(m.turn, glm::vec3(0, 1, 0)));
    clean->transform()->SetLocalPosition(m.cleanLocal);
    clean->transform()->localToWorldMatrix();  // cleans its matrix
    Frames(1);
    EXPECT_EQ(dirty->worldPos(), dirty->transform()->position());
    EXPECT_EQ(clean->worldPos(), clean->transform()->position());
    // A frame with only the group moved: the copy comes from the parent alone.
    group->transform()->SetLocalPosition(m.groupAt * 2.0f);
    // Reading the matrix brings this tile's transform up to date, while the other's is left stale,
    // so both states are tried again after a move of the group alone.
    clean->transform()->localToWorldMatrix();
    Frames(1);
    EXPECT_EQ(dirty->worldPos(), dirty->transform()->position());
    EXPECT_EQ(clean->worldPos(), clean->transform()->position());
  }
}

// Carried tiles whose groups rest are not copied again; whatever then moves on their chain
// (an object above the group, the group put under an object that has not moved for long)
// must show by the next frame, for each of several groups whose tiles came in turns.
TEST_F(TileTest, CarriedTilesFollowEveryMoveOnTheirChainAfterRestingFrames) {
  // This object is placed once and then left alone. When a group is hung under it later, the last
  // move of its own lies many frames back, so looking only for recent moves of the parents would
  // miss the change.
  engine::GameObject* oldHolder = engine::GameObject::Create("old holder");
  oldHolder->transform()->SetPosition({100, 0, 0});
  engine::GameObject* holder = engine::GameObject::Create("holder");
  std::vector<engine::GameObject*> groups;
  std::vector<Tile*> tiles;
  for (int g = 0; g < 2; ++g) {
    engine::GameObject* group = engine::GameObject::Create("group", holder->transform());
    auto* body = group->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    groups.push_back(group);
  }
  for (int i = 0; i < 6; ++i) {  // the two groups' tiles alternate on the list
    // Even tiles go to the first group and odd ones to the second, so neighbours on the list have
    // different parents. A result kept from the previous tile's parent would be wrong for the
    // next.
    tiles.push_back(MakeTile("t", {2.5f * static_cast<float>(i), 0, 0}, &ally, 1, groups[static_cast<size_t>(i % 2)]->transform()));
  }
  auto expectCurrent = [&](const char* after) {
    for (Tile* t : tiles) EXPECT_EQ(t->worldPos(), t->transform()->position()) << after;
  };
  // Several frames without movement let the tiles settle into the resting state from which each
  // move below must wake them.
  Frames(3);
  expectCurrent("built");
  // The moves are not undone, so each starts from what the earlier ones left. By the last one,
  // tiles[2] hangs in the first group, which has already been put under the old holder.
  const std::pair<const char*, std::function<void()>> moves[] = {
      {"one group moved", [&] { groups[1]->transform()->SetPosition({0, 0, 7}); }},
      {"the object above both moved", [&] { holder->transform()->SetPosition({3, 0, -4}); }},
      {"turned", [&] { holder->transform()->SetRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0))); }},
      {"a group put under an object still for long",
       [&] { groups[0]->transform()->SetParent(oldHolder->transform(), false); }},
      {"a tile moved within its resting group", [&] { tiles[2]->transform()->SetLocalPosition({1, 0, 9}); }},
  };
  for (const auto& [what, move] : moves) {
    std::vector<glm::vec3> before;
    for (Tile* t : tiles) before.push_back(t->worldPos());
    move();
    for (size_t i = 0; i < tiles.size(); ++i) {
      // Compared with the copies noted before the move: the new place must not show through until
      // a frame has run.
      EXPECT_EQ(tiles[i]->worldPos(), before[i]) << what << ": as the frame began until the next";
    }
    Frames(1);
    expectCurrent(what);
    // Two quiet frames bring the tiles to rest again, so the next move is not noticed merely
    // because the last one was recent.
    Frames(2);  // resting again
    expectCurrent(what);
  }

  // A tile taken out of its group, which then goes, in one frame: it is at its new place,
  // and the group's going leaves nothing behind to read.
  tiles[1]->transform()->SetParent(nullptr, true);
  // The place is noted before the group goes, since the tile kept its world position when it left
  // its parent.
  const glm::vec3 leftAt = tiles[1]->transform()->position();
  engine::GameObject* gone = groups[1];
  // The second group's other tiles, 3 and 5, go with it. Only tiles 0 and 1 may be read from here
  // on, which is why the check over the whole list is not used again.
  engine::Engine::Current()->DestroyImmediate(gone);
  Frames(2);
  EXPECT_EQ(tiles[1]->worldPos(), leftAt);
  EXPECT_EQ(tiles[0]->worldPos(), tiles[0]->transform()->position());
}

TEST_F(TileTest, SlotProbeRemovesTakenSidesAndMakesSlotsOnFreeOnes) {
  engine::ObjectTemplate slotPrefab{"Slot", [](engine::GameObject& root) { root.AddComponent<TileSlot>(); }};
  Tile* tile = MakeTile("t", {0, 0, 0}, &ally);
  tile->tileSlotPrefab = &slotPrefab;
  // It stands exactly where the right slot is, 2.5 units from the tile's centre, so that side
  // alone is taken.
  MakeTile("neighbour", {2.5f, 0, 0}, &neutral);
  TileSlot* oldLeft = tile->leftTileSlot;
  Frames(1);
  tile->UpdateTileSlotsAvailability();
  // The tile's pointer is cleared within the call, but the slot component itself is looked for
  // only after another frame has passed.
  EXPECT_EQ(tile->rightTileSlot, nullptr) << "taken by the neighbour";
  Frames(1);
  EXPECT_EQ(tile->transform()->Find("right")->gameObject()->GetComponent<TileSlot>(), nullptr) << "its slot is gone";
  const std::pair<TileSlot*, glm::vec3> made[] = {
      {tile->leftTileSlot, {-2.5f, 0, 0}}, {tile->forwardTileSlot, {0, 0, 2.5f}}, {tile->backwardTileSlot, {0, 0, -2.5f}}};
  for (const auto& [slot, at] : made) {
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->transform()->parent(), tile->transform());
    EXPECT_NEAR(glm::distance(slot->transform()->position(), at), 0.0f, 1e-5f);
  }
  // A free side gets a new slot even though it had one. The tile now points at the new one, and
  // the old one lives on without being used.
  EXPECT_NE(tile->leftTileSlot, oldLeft);
  EXPECT_TRUE(oldLeft->alive()) << "the old slot stays where it is";

  // With a side's slot gone, SnapATile uses the others.
  Tile* loose = MakeTile("loose", {3, 0, 0.5f}, &neutral);
  // The right slot would be nearest, about 0.7 away, but it is gone. Of the others, forward is
  // about 3.6 away, backward 4.2 and left 5.5, so forward is taken and the missing slot must not
  // be touched.
  tile->SnapATile(loose);
  EXPECT_TRUE(tile->forwardTileSlot->tileOcupied);
}

TEST_F(TileTest, SpawnTileMakesATileAtTheSlotThatRegistersLikeAnyOther) {
  MakeManager();
  // The template gives its root the parts this test relies on: a neutral side so that the tile
  // registers, a model to scale up, and a renderer for the side's colour.
  engine::ObjectTemplate tilePrefab{"Tile", [this](engine::GameObject& root) {
                                      Tile* t = root.AddComponent<Tile>();
                                      t->_team = &neutral;
                                      t->model = engine::GameObject::Create("model", root.transform())->transform();
                                      root.AddComponent<engine::MeshRenderer>();
                                    }};
  Tile* host = MakeTile("host", {1, 0, 1}, &ally);
  host->forwardTileSlot->tileToSpawn = &tilePrefab;
  Tile* spawned = host->forwardTileSlot->SpawnTile();
  ASSERT_NE(spawned, nullptr);
  // The new tile hangs under the host and not under the slot, and stands at the slot's place: z =
  // 1 + 2.5 = 3.5.
  EXPECT_EQ(spawned->transform()->parent(), host->transform());
  EXPECT_NEAR(glm::distance(spawned->transform()->position(), glm::vec3(1, 0, 3.5f)), 0.0f, 1e-5f);
  // It starts at scale 0, as after Spawn, so it grows into view instead of appearing at full size.
  EXPECT_EQ(spawned->model->localScale(), glm::vec3(0.0f));
  Frames(1);
  EXPECT_TRUE(manager->IsRegistered(spawned));

  host->backwardTileSlot->tileToSpawn = nullptr;
  EXPECT_EQ(host->backwardTileSlot->SpawnTile(), nullptr) << "refused with a message";
}

}  // namespace
}  // namespace arena_test
