// Fights between a group and an enemy tile: the outcome by level whoever falls, capture
// and revival, the group going over to the enemy, the last tile, contacts during a fight,
// tiles without units and units destroyed mid-fight.
#include "tests/game/arena/ArenaFixture.h"

#include "framework/states/State.h"
#include "framework/states/StateMachine.h"
#include "framework/states/StateMachineRunner.h"
#include "tests/game/combat/CombatFixture.h"

namespace arena_test {
namespace {

/// How a tile's turret fights: its hit points and the damage of each bullet.
struct Arms {
  // Writing {} for the arms takes these defaults: ten bullets of 10 bring down a unit with 100 hit
  // points.
  int health = 100;
  int damage = 10;
};

// Puts armed units into the arena. A fight test builds a group and a foe, runs two frames, hands
// the group a contact with Touch, then lets Fight run the clock until the group settles it. The
// result follows from the group's summed level against the foe's, so health and damage here only
// decide which units fall, and how soon.
class FightTest : public ArenaTest {
 protected:
  combat_test::Battlefield field{engine};
  Framework::State menu{"menu", {}}, win{"win", {}}, fail{"fail", {}};
  Framework::StateMachine sm;
  TileGroup* group = nullptr;

  // The base constructor has just reset the save statics, so the level has to be set here, after
  // it. Tests then expect 3 after a loss and 4 after a win.
  FightTest() { Tarnkit::SaveManager::saveContainer.progression.level = 3; }

  /// A level manager wired to a state machine with win and fail states.
  void MakeWiredManager() {
    // The machine starts in a state that is neither win nor fail, so finding it in one of those
    // shows that the level's end moved it there.
    sm.initialState = &menu;
    engine::GameObject::Create("StateMachine")->AddComponent<Framework::StateMachineRunner>(&sm);
    MakeManager();
    manager->_sm = &sm;
    manager->_win = &win;
    manager->_fail = &fail;
  }

  /// A turret standing on `tile` (built before the tile wakes, so the tile finds it).
  Turret* Arm(Tile* tile, Arms arms) {
    // The unit takes the tile's team, so the tile must have its side before it is armed. The last
    // argument is the range, 12, which the tests' distances rely on.
    Turret* t = field.MakeTurret("unit", {0, 0, 0}, tile->Team(), 1, arms.health, arms.damage, 0.1f, 12.0f);
    t->transform()->SetParent(tile->transform(), false);
    t->transform()->SetLocalPosition({0, 0.5f, 0});
    return t;
  }
  Tile* ArmedTile(const std::string& name, glm::vec3 position, const Team* team, int level, Arms arms) {
    // This outer scope keeps the tile from waking when MakeTile closes its own scope. Without it
    // the tile would wake bare, before Arm has given it a unit.
    engine::BuildScope build(engine);
    Tile* tile = MakeTile(name, position, team, level);
    Arm(tile, arms);
    return tile;
  }
  /// The player's group on the ally side with one armed tile per level, along +X from 0.
  TileGroup* ArmedGroup(const std::vector<int>& levels, Arms arms) {
    // Held open over both steps for the same reason as in ArmedTile: the tiles must not wake
    // between MakeGroup and the loop that arms them.
    engine::BuildScope build(engine);
    group = MakeGroup("group", {0, 0, 0}, levels, &ally);
    for (Tile* t : group->gameObject()->GetComponentsInChildren<Tile>()) Arm(t, arms);
    return group;
  }
  // Calls the group's handler directly instead of waiting for physics, so a fight can start with a
  // tile at any distance, even 40 units away.
  void Touch(Tile* tile) { group->OnCollisionEnter(ContactWith(tile->gameObject())); }
  /// Frames until the fight is over (at most `seconds`).
  void Fight(float seconds = 10.0f) {
    // The fight is checked before each frame, so the clock stops on the frame that settles it and
    // the caller sees the state right then. Ten seconds come to about 600 frames.
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && group->fighting(); ++i) Frames(1);
    // A fatal assertion in a helper leaves only the helper: the test is marked as failed but goes
    // on with its next line.
    ASSERT_FALSE(group->fighting()) << "the fight did not end";
  }
  static Unit* UnitOf(Tile* t) { return t->gameObject()->GetComponentInChildren<Unit>(); }
  // Only for tiles that carry a unit, since the result of UnitOf is used unchecked.
  static HealthSystem* HealthOf(Tile* t) { return UnitOf(t)->healthSystem(); }
  static engine::Collider* ColliderOfHealth(Tile* t) { return HealthOf(t)->gameObject()->GetComponent<engine::Collider>(); }
};

TEST_F(FightTest, TilesFindTheirUnitAndPutItsHealthOnTheirSidesLayer) {
  Tile* foe = ArmedTile("foe", {10, 0, 0}, &enemy, 1, {});
  Tile* bare = MakeTile("bare", {20, 0, 0}, &enemy);
  // No frame has run yet: the tile has looked for its unit on waking, when the scope in ArmedTile
  // closed.
  EXPECT_EQ(foe->AssignedUnit(), UnitOf(foe));
  EXPECT_EQ(bare->AssignedUnit(), nullptr);
  EXPECT_EQ(HealthOf(foe)->gameObject()->layer(), enemy.healthLayer);
  foe->SetTeam(&ally, true);
  EXPECT_EQ(HealthOf(foe)->gameObject()->layer(), ally.healthLayer);
  bare->SetTeam(&ally, true);  // no health system: nothing more to do
  EXPECT_EQ(bare->Team(), &ally);
}

// The health system a side change reaches is the one on the tile now, whatever became of
// the one it reached last time.
TEST_F(FightTest, ASideChangeReachesTheUnitOnTheTileNow) {
  // One history of a tile between two side changes. The function pointer takes lambdas without
  // captures, so all that a change needs comes in as arguments.
  struct Case {
    const char* what;
    bool armedFirst;  // a unit on the tile at the first side change
    void (*change)(Turret* first, Tile* tile, Tile* elsewhere);
    bool armAgain;  // a second unit put on the tile after the change
  };
  const Case cases[] = {
      {"a unit put on a bare tile", false, [](Turret*, Tile*, Tile*) {}, true},
      {"the unit destroyed, another put on", true,
       [](Turret* first, Tile*, Tile*) { engine::DestroyImmediate(first->gameObject()); }, true},
      {"the unit destroyed, none put on", true,
       [](Turret* first, Tile*, Tile*) { engine::DestroyImmediate(first->gameObject()); }, false},
      {"the unit moved to another tile", true,
       [](Turret* first, Tile*, Tile* elsewhere) { first->transform()->SetParent(elsewhere->transform(), false); },
       false},
      {"the unit switched off, another put on", true,
       [](Turret* first, Tile*, Tile*) { first->gameObject()->SetActive(false); }, true},
  };
  for (const Case& c : cases) {
    Tile* tile = MakeTile("tile", {10, 0, 0}, &enemy);
    Tile* elsewhere = MakeTile("elsewhere", {20, 0, 0}, &enemy);
    Turret* first = nullptr;
    if (c.armedFirst) {
      // The tile is already awake and woke bare, so it cannot have found this unit then. The side
      // change below has to find it.
      engine::BuildScope build(engine);
      first = Arm(tile, {});
    }
    // The reference turns empty when the turret is destroyed, which the raw pointers cannot show.
    // It is asked below before firstHealth is used again.
    const engine::Ref<Turret> firstLeft = first;
    HealthSystem* firstHealth = first ? first->healthSystem() : nullptr;
    // Neutral is neither the side the tile began with nor the one it gets next, so the layer tells
    // which change reached a unit last: still neutral means the second one passed it by.
    tile->SetTeam(&neutral, true);
    if (firstHealth) {
      EXPECT_EQ(firstHealth->gameObject()->layer(), neutral.healthLayer) << c.what;
    }
    c.change(first, tile, elsewhere);
    Turret* second = nullptr;
    if (c.armAgain) {
      engine::BuildScope build(engine);
      second = Arm(tile, {});
    }
    tile->SetTeam(&ally, true);
    if (second) {
      EXPECT_EQ(second->healthSystem()->gameObject()->layer(), ally.healthLayer) << c.what;
    }
    // True in two of the five cases, the unit moved away and the unit switched off. Both must keep
    // the neutral layer although they still exist.
    if (firstLeft) {
      EXPECT_EQ(firstHealth->gameObject()->layer(), neutral.healthLayer) << c.what << ": not the tile's any more";
    }
    // Each case starts with new tiles. A unit that was moved goes with the tile it now stands on.
    engine::DestroyImmediate(tile->gameObject());
    engine::DestroyImmediate(elsewhere->gameObject());
  }
}

TEST_F(FightTest, EqualLevelsWinCaptureAndReviveEveryUnitIdle) {
  MakeWiredManager();
  // Levels 2 + 2 against 4 is a tie, which the group wins. The foe's 60 hit points last for two
  // bullets of 30.
  ArmedGroup({2, 2}, {100, 30});
  Tile* foe = ArmedTile("foe", {5, 0, 2.5f}, &enemy, 4, {60, 5});
  MakeTile("elsewhere", {40, 0, 40}, &neutral);  // keeps the level going
  Frames(2);
  // Listening starts only now, so the log holds nothing from building the arena.
  ArenaEventLog events;
  Touch(foe);
  EXPECT_TRUE(events.entries.empty()) << "nothing to celebrate before the fight is settled";
  EXPECT_TRUE(group->fighting());
  EXPECT_FALSE(PlayerTileGroup::_canMove) << "steering stops at once";
  EXPECT_EQ(foe->transform()->parent(), nullptr) << "a fight first, no capture at contact";
  EXPECT_EQ(foe->Team(), &enemy);
  EXPECT_TRUE(UnitOf(foe)->fighting);
  EXPECT_EQ(UnitOf(foe)->EnemyTeam, &ally);
  for (Tile* t : group->tiles()) EXPECT_EQ(UnitOf(t)->EnemyTeam, &enemy);
  Fight();

  EXPECT_TRUE(PlayerTileGroup::_canMove);
  EXPECT_EQ(foe->transform()->parent(), group->transform());
  EXPECT_EQ(foe->Team(), &ally);
  // The captured tile's level is added to the group's: 2 + 2 + 4 = 8.
  EXPECT_EQ(group->Level, 8);
  ASSERT_EQ(events.entries.size(), 2u);
  // The event's name and number are joined into one string, so a single comparison checks both: a
  // capture that gained 4 levels.
  EXPECT_EQ(events.entries[0].what + std::to_string(events.entries[0].level), "captured4");
  EXPECT_EQ(events.entries[1].what + std::to_string(events.entries[1].level), "fight1") << "then the won fight";
  EXPECT_EQ(events.entries[1].tile, foe);
  EXPECT_EQ(manager->stats().fightsWon, 1);
  EXPECT_FALSE(manager->IsRegistered(foe));
  ASSERT_EQ(group->tiles().size(), 3u);
  for (Tile* t : group->tiles()) {
    SCOPED_TRACE(t->gameObject()->name());
    Unit* u = UnitOf(t);
    EXPECT_TRUE(u->Alive());
    EXPECT_FALSE(u->fighting);
    EXPECT_EQ(u->target(), nullptr);
    EXPECT_EQ(u->healthSystem()->currentHealth(), u->healthSystem()->maxHealth);
    EXPECT_EQ(u->healthSystem()->gameObject()->layer(), ally.healthLayer);
  }
}

TEST_F(FightTest, ALowerLevelLosesEvenWhenTheEnemyFallsFirst) {
  MakeWiredManager();
  // Level 3 against 4 is lost, though one bullet of 50 fells the foe with its 20 hit points and
  // the group's unit has 1000.
  ArmedGroup({3}, {1000, 50});
  Tile* foe = ArmedTile("foe", {2.5f, 0, 2.5f}, &enemy, 4, {20, 1});
  MakeTile("elsewhere", {40, 0, 40}, &neutral);
  Frames(2);
  ArenaEventLog events;
  Touch(foe);
  Fight();
  ASSERT_EQ(events.entries.size(), 1u) << "a lost fight captures nothing to celebrate";
  EXPECT_EQ(events.entries[0].what + std::to_string(events.entries[0].level), "fight0");
  EXPECT_FALSE(UnitOf(foe)->Alive()) << "the enemy unit fell";
  EXPECT_TRUE(UnitOf(group->tiles()[0])->Alive());

  EXPECT_EQ(group->team(), &enemy);
  ASSERT_EQ(group->tiles().size(), 2u);
  Tile* own = group->tiles()[0];
  EXPECT_EQ(own->Team(), &enemy);
  EXPECT_EQ(MaterialOf(own)->GetColor("_FillColor"), enemy.color) << "the group fills with the enemy colour";
  EXPECT_EQ(HealthOf(own)->gameObject()->layer(), enemy.healthLayer);
  EXPECT_EQ(group->tiles()[1], foe);
  EXPECT_EQ(foe->Team(), &enemy);
  EXPECT_EQ(foe->transform()->parent(), group->transform()) << "swallowed all the same";
  EXPECT_FALSE(PlayerTileGroup::_canMove);
  EXPECT_EQ(manager->stats().fightsLost, 1);
  EXPECT_FALSE(manager->stats().won);
  // The fail state comes after a delay: not yet entered when the fight ends, but reached within
  // 1.1 seconds.
  EXPECT_NE(sm.currentState(), &fail);
  Seconds(1.1f);
  EXPECT_EQ(sm.currentState(), &fail);
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, 3);
}

TEST_F(FightTest, ALostFightOnTheLastTileIsALossAndKeepsTheSavedLevel) {
  MakeWiredManager();
  ArmedGroup({1}, {1000, 50});
  Tile* foe = ArmedTile("foe", {2.5f, 0, 2.5f}, &enemy, 2, {20, 1});
  // endedWon starts as true, so the false expected below can only come from the event.
  bool ended = false, endedWon = true;
  manager->levelEnded.Add([&](bool won) {
    ended = true;
    endedWon = won;
  });
  Frames(2);
  // The group's own tile is not counted, only the foe. Swallowing it therefore brings the count to
  // 0, which must not pass for a win when the fight was lost.
  ASSERT_EQ(manager->registeredTileCount(), 1);
  Touch(foe);
  Fight();
  EXPECT_EQ(manager->registeredTileCount(), 0);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(endedWon) << "the player sees the loss";
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, 3);
  Seconds(1.1f);
  EXPECT_EQ(sm.currentState(), &fail);
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, 3);
}

TEST_F(FightTest, AHigherLevelWinsEvenWhenAllItsUnitsFallAndEveryoneIsRevived) {
  MakeWiredManager();
  // Levels 3 + 2 beat 2. One bullet of 20 fells a unit with 15 hit points, while the foe's 1000
  // would take a thousand bullets of 1.
  ArmedGroup({3, 2}, {15, 1});
  Tile* foe = ArmedTile("foe", {5, 0, 2.5f}, &enemy, 2, {1000, 20});
  MakeTile("elsewhere", {40, 0, 40}, &neutral);
  // Deaths are counted as they happen, because the revival after the fight wipes out their traces.
  // This vector owns the tallies; the plain pointers beside it are for reading.
  std::vector<std::unique_ptr<combat_test::Tally>> tallies;
  std::vector<combat_test::Tally*> ours;
  for (Tile* t : group->tiles()) ours.push_back(combat_test::Battlefield::Count(HealthOf(t), tallies));
  combat_test::Tally* theirs = combat_test::Battlefield::Count(HealthOf(foe), tallies);
  Frames(2);
  Touch(foe);
  Fight();
  for (combat_test::Tally* t : ours) EXPECT_EQ(t->deaths, 1) << "every unit of the group fell";
  EXPECT_EQ(theirs->deaths, 0) << "the enemy unit outlived them";
  EXPECT_EQ(manager->stats().fightsWon, 1);
  EXPECT_EQ(foe->Team(), &ally);
  ASSERT_EQ(group->tiles().size(), 3u);
  for (Tile* t : group->tiles()) {
    SCOPED_TRACE(t->gameObject()->name());
    EXPECT_TRUE(UnitOf(t)->Alive());
    EXPECT_FALSE(HealthOf(t)->Dead());
    EXPECT_EQ(HealthOf(t)->currentHealth(), HealthOf(t)->maxHealth);
    EXPECT_TRUE(ColliderOfHealth(t)->enabled());
  }
}

TEST_F(FightTest, AFightWhereNobodyCanReachAnybodySettlesByLevelAfterAWhile) {
  // Both sides stand beyond each other's range (12): nobody ever holds a target.
  MakeWiredManager();
  ArmedGroup({3}, {});
  Tile* foe = ArmedTile("foe", {40, 0, 0}, &enemy, 2, {});
  MakeTile("elsewhere", {40, 0, 40}, &neutral);
  Frames(2);
  Touch(foe);
  // Stops ten frames short of the limit, where the fight must still be running. The second given
  // to Fight below then carries it past the limit.
  Frames(static_cast<int>(TileGroup::kStalemateSeconds / kFrame) - 10);
  EXPECT_TRUE(group->fighting()) << "shots may still be on their way for a while";
  EXPECT_FALSE(PlayerTileGroup::_canMove);
  Fight(1.0f);
  EXPECT_TRUE(PlayerTileGroup::_canMove);
  EXPECT_EQ(foe->transform()->parent(), group->transform()) << "level 3 against 2: won";
  EXPECT_EQ(manager->stats().fightsWon, 1);
}

TEST_F(FightTest, NoCaptureAndNoSecondFightWhileAFightRuns) {
  MakeWiredManager();
  // At 1 damage a bullet the foe's 20 hit points last well beyond the two frames before the other
  // contacts, so these arrive while the fight runs.
  ArmedGroup({5}, {1000, 1});
  Tile* foe = ArmedTile("foe", {2.5f, 0, 2.5f}, &enemy, 2, {20, 1});
  Tile* other = ArmedTile("other", {-2.5f, 0, -20}, &enemy, 1, {100, 1});
  // Boxes 2.4 wide with centres 2.5 apart leave a gap of 0.1, so physics does not make this
  // contact by itself.
  Tile* loose = MakeTile("loose", {-2.5f, 0, 0}, &neutral);
  Frames(2);
  Touch(foe);
  Frames(2);
  Touch(loose);
  Touch(other);
  EXPECT_EQ(loose->transform()->parent(), nullptr);
  EXPECT_EQ(loose->Team(), &neutral);
  EXPECT_FALSE(UnitOf(other)->fighting) << "no second fight";
  Fight();
  EXPECT_EQ(group->tiles().size(), 2u);
  EXPECT_TRUE(manager->IsRegistered(loose));
  // Won and lost are added up, so a second fight would show whichever way it went.
  EXPECT_EQ(manager->stats().fightsWon + manager->stats().fightsLost, 1);
}

TEST_F(FightTest, AWonFightOnTheLastTileWinsTheLevelAndRevivesNobody) {
  MakeWiredManager();
  // Levels 2 + 1 against 3 is a tie and so a win. With no other tile registered, it also wins the
  // level.
  ArmedGroup({2, 1}, {25, 40});
  Tile* foe = ArmedTile("foe", {5, 0, 2.5f}, &enemy, 3, {60, 30});
  Frames(2);
  Touch(foe);
  Fight();
  EXPECT_TRUE(manager->stats().won);
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, 4);
  EXPECT_FALSE(PlayerTileGroup::_canMove);
  EXPECT_FALSE(UnitOf(foe)->Alive()) << "the captured tile's unit stays down";
  int wounded = 0;
  for (Tile* t : group->tiles()) {
    if (HealthOf(t)->currentHealth() < HealthOf(t)->maxHealth) ++wounded;
    EXPECT_FALSE(UnitOf(t)->fighting) << "the fight is over for everybody, revived or not";
  }
  EXPECT_GT(wounded, 0) << "the enemy hit back; nobody was healed";
  Seconds(1.1f);
  EXPECT_EQ(sm.currentState(), &win);
}

TEST_F(FightTest, NoShotLandsAfterTheFightAndTheBarsGoWithIt) {
  // The enemy's slow bullets are still on their way when it falls; a level-winning fight
  // leaves its dead turret (now the group's) holding a target among its new friends.
  for (bool lastTile : {false, true}) {
    SCOPED_TRACE(lastTile ? "the fight wins the level" : "the level goes on");
    MakeWiredManager();
    ArmedGroup({2}, {100, 50});
    Tile* foe = ArmedTile("foe", {0, 0, 10}, &enemy, 1, {50, 5});
    // The units stand about 10 apart, within range. At speed 8 an enemy bullet needs some 1.25
    // seconds, at 40 the group's needs 0.25, and a single hit of 50 fells the foe, so its bullets
    // are still in the air when the fight ends.
    for (const auto& w : UnitOf(foe)->weapons()) w->bulletSpeed = 8.0f;
    for (const auto& w : UnitOf(group->tiles()[0])->weapons()) w->bulletSpeed = 40.0f;
    Tile* keep = lastTile ? nullptr : MakeTile("elsewhere", {40, 0, 40}, &neutral);
    for (Tile* t : {group->tiles()[0], foe}) HealthOf(t)->hideOnStart = true;
    Frames(2);
    Touch(foe);
    Fight();
    EXPECT_EQ(manager->stats().won, lastTile);
    const int after = HealthOf(group->tiles()[0])->currentHealth();
    // Longer than the 1.25 seconds a slow bullet needs, so a stray one would have landed by now.
    Seconds(2.0f);
    for (Tile* t : group->tiles()) {
      SCOPED_TRACE(t->gameObject()->name());
      EXPECT_FALSE(UnitOf(t)->fighting);
      // Full health is expected only when the level goes on, as a fight that wins the level
      // revives nobody. The check after this loop holds for both passes.
      if (!lastTile) {
        EXPECT_FALSE(HealthOf(t)->canvas->activeSelf()) << "no bar once revived";
        EXPECT_EQ(HealthOf(t)->currentHealth(), HealthOf(t)->maxHealth) << "no stray shot";
      }
    }
    EXPECT_EQ(HealthOf(group->tiles()[0])->currentHealth(), after) << "nothing hit after the fight";
    // A copy of the list, so that destroying roots does not disturb the loop over them.
    const std::vector<engine::GameObject*> left = engine.scene().roots();
    // Both passes share one fixture, so the first arena is cleared by hand. The battlefield's four
    // roots stay, since the field goes on using them.
    for (engine::GameObject* go : left) {
      if (go != field.bullets->gameObject() && go != field.flashes->gameObject() && go != field.shells->gameObject() &&
          go != field.hitFxs->gameObject()) {
        engine::DestroyImmediate(go);
      }
    }
    (void)keep;
    // A static that outlives the pass: the first one ends with movement allowed, and the fixture's
    // constructor does not run again to clear it.
    PlayerTileGroup::_canMove = false;
  }
}

TEST_F(FightTest, TilesWithoutUnitsFightByLevelAndSaySo) {
  MakeManager();
  {
    engine::BuildScope build(engine);
    group = MakeGroup("group", {0, 0, 0}, {2, 1}, &ally);
    Arm(group->gameObject()->GetComponentsInChildren<Tile>()[1], {100, 10});  // the first tile is bare
  }
  Tile* foe = MakeTile("foe", {5, 0, 2.5f}, &enemy, 3);  // no unit: counts as fallen
  MakeTile("elsewhere", {40, 0, 40}, &neutral);
  Frames(2);
  // The messages come when the fight starts, so the capture needs to enclose only the contact.
  testing::internal::CaptureStderr();
  Touch(foe);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("1 group tile(s) without a unit"), std::string::npos) << err;
  EXPECT_NE(err.find("the enemy tile has no unit"), std::string::npos) << err;
  Fight(1.0f);
  EXPECT_EQ(foe->Team(), &ally);
  EXPECT_EQ(manager->stats().fightsWon, 1);
  EXPECT_TRUE(PlayerTileGroup::_canMove);
}

TEST_F(FightTest, UnitsDestroyedMidFightCountAsFallen) {
  MakeManager();
  // With 1000 hit points and 1 damage on both sides, nobody can fall by bullets in the ten frames
  // before the unit is destroyed.
  ArmedGroup({4}, {1000, 1});
  Tile* foe = ArmedTile("foe", {2.5f, 0, 2.5f}, &enemy, 2, {1000, 1});
  MakeTile("elsewhere", {40, 0, 40}, &neutral);
  Frames(2);
  Touch(foe);
  Frames(10);
  engine::Destroy(UnitOf(foe)->gameObject());
  Fight(1.0f);
  EXPECT_EQ(foe->Team(), &ally);
  EXPECT_TRUE(UnitOf(group->tiles()[0])->Alive());
  Frames(30);  // bullets in flight towards the gone unit: nothing breaks
}

TEST_F(FightTest, ALevelDestroyedMidFightEndsTheFightQuietly) {
  MakeManager();
  ArmedGroup({4}, {1000, 1});
  Tile* foe = ArmedTile("foe", {2.5f, 0, 2.5f}, &enemy, 2, {1000, 1});
  Frames(2);
  Touch(foe);
  Frames(10);
  // Takes the group's tiles and their units along, as they are its children. Nobody is left to
  // settle the fight, so the foe's unit stays in fighting mode, but without a target.
  engine::DestroyImmediate(group->gameObject());
  Frames(10);
  EXPECT_TRUE(UnitOf(foe)->fighting);
  EXPECT_EQ(UnitOf(foe)->target(), nullptr) << "its target went with the group";
  engine::DestroyImmediate(foe->gameObject());
  Frames(10);
}

}  // namespace
}  // namespace arena_test
