// Health: hits, death once per life, overkill, hits while dead, healing, revival.
#include "tests/game/combat/CombatFixture.h"

#include "engine/physics/Physics.h"

namespace combat_test {
namespace {

using HealthSystemTest = CombatTest;

// No frame runs between MakeHealth and the checks, so health, text and fill must be right as soon
// as the build is done.
TEST_F(HealthSystemTest, CreationFillsUpAndHidesTheBarOnlyWhenAsked) {
  HealthSystem* shown = MakeHealth("shown", {0, 0, 0}, &ally, 40);
  HealthSystem* hidden = MakeHealth("hidden", {3, 0, 0}, &ally, 40, nullptr, true);
  for (HealthSystem* hs : {shown, hidden}) {
    EXPECT_EQ(hs->currentHealth(), 40);
    EXPECT_EQ(Text(hs), "40");
    EXPECT_FLOAT_EQ(Fill(hs), 1.0f);
    EXPECT_FALSE(hs->Dead());
  }
  EXPECT_TRUE(BarShown(shown));
  EXPECT_FALSE(BarShown(hidden));
}

// Each row applies its hits in order to a fresh health system of 10. For {7, 5}, health goes 10,
// 3, -2: the first hit raises onHit, the killing one only onDeath, so both counts are 1.
TEST_F(HealthSystemTest, HitsLowerTheHealthAndTheFirstAtZeroOrBelowKills) {
  struct Case {
    const char* name;
    std::vector<int> hits;
    int health;
    const char* text;
    float fill;
    bool dead;
    int onHit;
    int onDeath;
    bool barShown;
  };
  const Case cases[] = {
      {"a hit with health left", {3}, 7, "7", 0.7f, false, 1, 0, true},
      {"exactly the remaining health kills", {4, 6}, 0, "0", 0.0f, true, 1, 1, false},
      {"overkill goes below zero; the bar reads 0", {7, 5}, -2, "0", 0.0f, true, 1, 1, false},
      {"a hit while dead is a hit; the bar stays gone", {10, 2}, -2, "0", 0.0f, true, 1, 1, false},
      {"death is raised once per life", {10, 1, 1, 1}, -3, "0", 0.0f, true, 3, 1, false},
      {"a negative damage heals past max; the bar shows full", {-5}, 15, "15", 1.0f, false, 1, 0, true},
  };
  // The listeners Count adds hold raw Tally pointers, so the tallies must outlive the health
  // systems; unique_ptr keeps their addresses fixed while the vector grows.
  std::vector<std::unique_ptr<Tally>> tallies;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bar starts hidden here, so a row expecting it shown proves that a survived hit reveals
    // it.
    HealthSystem* hs = MakeHealth(c.name, {0, 0, 0}, &ally, 10, nullptr, true);
    Tally* t = Count(hs, tallies);
    for (int d : c.hits) hs->ReceiveDamage(d);
    EXPECT_EQ(hs->currentHealth(), c.health);
    EXPECT_EQ(Text(hs), c.text);
    EXPECT_FLOAT_EQ(Fill(hs), c.fill);
    EXPECT_EQ(hs->Dead(), c.dead);
    EXPECT_EQ(t->hits, c.onHit);
    EXPECT_EQ(t->deaths, c.onDeath);
    EXPECT_EQ(BarShown(hs), c.barShown);
    EXPECT_EQ(ColliderOf(hs)->enabled(), !c.dead) << "a dead health system can be neither found nor hit";
    engine::DestroyImmediate(hs->gameObject());
  }
}

// The 2 leaves 3 and takes the path of a survived hit, the 9 takes the path of a death; neither
// event has a listener.
TEST_F(HealthSystemTest, HitsWithoutListenersAreFine) {
  HealthSystem* hs = MakeHealth("alone", {0, 0, 0}, &ally, 5);
  hs->ReceiveDamage(2);
  hs->ReceiveDamage(9);
  EXPECT_TRUE(hs->Dead());
}

TEST_F(HealthSystemTest, ReviveRestoresAFullLifeAndTheBarByHideOnStart) {
  for (bool hideOnStart : {false, true}) {
    SCOPED_TRACE(hideOnStart ? "hideOnStart" : "bar kept");
    // From 10, a 4 leaves 6 and a 12 leaves -2; Revive must bring both back to 10.
    for (int damage : {4, 12}) {  // living and damaged, then dead
      HealthSystem* hs = MakeHealth("hs", {0, 0, 0}, &ally, 10, nullptr, hideOnStart);
      std::vector<std::unique_ptr<Tally>> tallies;
      Tally* t = Count(hs, tallies);
      hs->ReceiveDamage(damage);
      hs->Revive();
      EXPECT_EQ(hs->currentHealth(), 10);
      EXPECT_EQ(Text(hs), "10");
      EXPECT_FLOAT_EQ(Fill(hs), 1.0f);
      EXPECT_FALSE(hs->Dead());
      // The survived hit of 4 had shown the bar even with hideOnStart, so Revive has to hide it
      // again.
      EXPECT_EQ(BarShown(hs), !hideOnStart);
      EXPECT_TRUE(ColliderOf(hs)->enabled());
      // A new life: the next killing hit raises onDeath again.
      hs->ReceiveDamage(10);
      // With 12 the first hit already killed, giving two deaths; with 4 only the last hit does.
      EXPECT_EQ(t->deaths, damage >= 10 ? 2 : 1);
      engine::DestroyImmediate(hs->gameObject());
    }
  }
}

// The queries run without a tick in between, so death and revival must reach physics at once.
TEST_F(HealthSystemTest, ADeadHealthSystemLeavesQueriesUntilRevived) {
  HealthSystem* hs = MakeHealth("hs", {0, 0, 0}, &enemy, 10);
  const int mask = engine::LayerMask::GetMask(kEnemyLayer);
  EXPECT_EQ(engine::Physics::OverlapSphere({0, 0, 0}, 2.0f, mask).size(), 1u);
  hs->ReceiveDamage(10);
  EXPECT_TRUE(engine::Physics::OverlapSphere({0, 0, 0}, 2.0f, mask).empty());
  hs->Revive();
  EXPECT_EQ(engine::Physics::OverlapSphere({0, 0, 0}, 2.0f, mask).size(), 1u);
}

TEST_F(HealthSystemTest, SetTeamMovesOnlyTheLayer) {
  HealthSystem* hs = MakeHealth("hs", {0, 0, 0}, &ally, 10);
  hs->ReceiveDamage(3);
  hs->SetTeam(&enemy);
  EXPECT_EQ(hs->gameObject()->layer(), kEnemyLayer);
  EXPECT_EQ(hs->currentHealth(), 7);
  // A null team leaves the layer as it was.
  hs->SetTeam(nullptr);
  EXPECT_EQ(hs->gameObject()->layer(), kEnemyLayer);
}

TEST_F(HealthSystemTest, ABarThatWentIsSkipped) {
  HealthSystem* hs = MakeHealth("hs", {0, 0, 0}, &ally, 10);
  // The fill image and the text are children of the canvas and go with it. The 20 kills, so both
  // death and revival run without a bar.
  engine::DestroyImmediate(hs->canvas.get());
  hs->ReceiveDamage(20);
  hs->Revive();
  EXPECT_EQ(hs->currentHealth(), 10);
}

}  // namespace
}  // namespace combat_test
