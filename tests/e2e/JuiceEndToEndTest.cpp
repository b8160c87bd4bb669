// The arena's celebrations as a player sees them in the real game: a capture bursts, pops
// the group's label and shows "+n"; a settled fight shakes the camera and flashes; a unit
// that falls bursts. Each effect ends by itself.
#include <string>

#include "content/ArenaJuice.h"
#include "content/LevelPopUp.h"
#include "content/ScreenFlash.h"
#include "engine/camera/CameraImpulses.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/arena/ArenaEvents.h"
#include "game/arena/Tile.h"
#include "game/combat/HealthSystem.h"
#include "game/combat/Unit.h"
#include "tests/e2e/FlowGame.h"

namespace e2e {
namespace {

class JuiceEndToEnd : public FlowEndToEnd {
 protected:
  static const content::LevelPopUp* ShownPopUp(engine::Engine& e) {
    for (const content::LevelPopUp* p : e.scene().FindObjectsOfType<content::LevelPopUp>(true)) {
      if (p->gameObject()->activeInHierarchy()) return p;
    }
    return nullptr;
  }
  // Particles in flight in the effects made from `effect` (a template name).
  static int Particles(engine::Engine& e, const std::string& effect) {
    int n = 0;
    for (engine::ParticleSystem* ps : e.scene().FindObjectsOfType<engine::ParticleSystem>(true)) {
      for (const engine::Transform* t = ps->transform(); t; t = t->parent()) {
        if (t->gameObject()->name() == effect) {
          n += ps->particleCount();
          break;
        }
      }
    }
    return n;
  }
};

TEST_F(JuiceEndToEnd, ACaptureAFightAndAFallEachShowThemselvesAndEnd) {
  engine::Engine game;
  StartGame(game);
  TakeLevelOnesFirstTile(game);
  if (HasFatalFailure()) return;
  Frames(game, 2);
  const content::LevelPopUp* popUp = ShownPopUp(game);
  ASSERT_NE(popUp, nullptr) << "a \"+n\" after the capture";
  EXPECT_EQ(popUp->text->text(), "+1") << "level 1's tile adds one level";
  EXPECT_GT(Particles(game, "CaptureBurst"), 10);
  auto* group = game.scene().FindObjectOfType<PlayerTileGroup>();
  engine::Transform* label = group->tiles()[0]->_lvlHolder->transform();
  Frames(game, 90);
  EXPECT_EQ(ShownPopUp(game), nullptr) << "gone after its second";
  EXPECT_EQ(Particles(game, "CaptureBurst"), 0);
  const glm::vec3 rest = label->localScale();

  // The last tile: the next capture wins; a lost fight is told the same way.
  Tile* enemyTile = nullptr;
  for (Tile* t : game.scene().FindObjectsOfType<Tile>()) {
    if (t->transform()->parent() != group->transform()) enemyTile = t;
  }
  ASSERT_NE(enemyTile, nullptr);
  auto* juice = game.scene().FindObjectOfType<content::ArenaJuice>();
  ASSERT_NE(juice, nullptr);
  const size_t shakes = game.GetSubsystem<engine::CameraImpulses>().activeCount();
  ArenaEvents::fightEnded.Invoke(*group, *enemyTile, false);
  EXPECT_GT(game.GetSubsystem<engine::CameraImpulses>().activeCount(), shakes) << "the camera shakes";
  Frames(game, 1);
  ASSERT_TRUE(juice->flash);
  EXPECT_GT(juice->flash->alpha(), 0.2f) << "the screen flashes";
  EXPECT_GT(Particles(game, "CaptureBurst"), 20) << "the tile fought over bursts";
  Frames(game, 60);
  EXPECT_EQ(juice->flash->alpha(), 0.0f);

  // A capture punches the group's label, which comes back to rest.
  ArenaEvents::tileCaptured.Invoke(*group, *group->tiles().back(), 2);
  Frames(game, 6);
  EXPECT_NE(label->localScale(), rest) << "the label jumps";
  EXPECT_EQ(ShownPopUp(game)->text->text(), "+2");
  Frames(game, 60);
  EXPECT_EQ(label->localScale(), rest);

  // A unit that falls bursts where it stood.
  Unit* unit = group->tiles()[0]->AssignedUnit();
  ASSERT_NE(unit, nullptr);
  unit->healthSystem()->ReceiveDamage(unit->healthSystem()->maxHealth * 2);
  Frames(game, 2);
  EXPECT_GT(Particles(game, "DeathBurst"), 10);
}

}  // namespace
}  // namespace e2e
