// The designed levels played headless as a player would, watching what the player sees:
// tiles stay inside the arena's walls, units shoot at what they face, a bullet that hurts
// has reached what it hurts, and health bars go with their fights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/LevelReporter.h"
#include "content/FlowData.h"
#include "content/GameplayScene.h"
#include "content/LevelBounds.h"
#include "content/SplashScene.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextComponent.h"
#include "game/combat/Bullet.h"
#include "game/combat/HealthSystem.h"
#include "game/combat/Unit.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SaveManager.h"
#include "tests/e2e/FlowDriver.h"
#include "tests/e2e/TestLevels.h"
#include "tests/support/TempPath.h"

namespace {

namespace fs = std::filesystem;

class DesignedLevels : public ::testing::Test {
 protected:
  void TearDown() override {
    game.reset();
    engine::Application::SetDataDirectory("");
    fs::remove_all(dataDir);
    testLevels.reset();
    content::ConfigureGame(content::GameConfig{});
  }
  // The next StartAtLevel plays the test levels (tests/e2e/TestLevels.h), not the shipped ones.
  void UseTestLevels() { testLevels = std::make_unique<e2e::TestLevels>(test_support::UniqueTempPath("tl_e2e_test_levels")); }
  // A fresh process whose save file says `level` is next, on the menu of that level.
  ::testing::AssertionResult StartAtLevel(int level, bool joystick = false) {
    dataDir = test_support::UniqueTempPath("tl_e2e_levels");
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    engine::Application::SetDataDirectory(dataDir.string());
    Tarnkit::SaveManager::ResetStatics();
    PlayerTileGroup::_canMove = false;
    PlayerTileGroup::_moving = false;
    engine::Input::Reset();
    Tarnkit::SaveContainer record;
    record.isFirstLaunch = false;
    record.progression.level = level;
    if (!record.Save(Tarnkit::SaveManager::SavePath())) return ::testing::AssertionFailure() << "no save written";
    content::GameConfig config;
    config.joystick = joystick;
    content::ConfigureGame(config);
    game = std::make_unique<engine::Engine>();
    game->GetSubsystem<engine::InputSystem>();
    content::RegisterScenes(*game);
    content::Boot(*game);
    if (!e2e::WaitForMenu(*game)) return ::testing::AssertionFailure() << "no menu";
    return ::testing::AssertionSuccess();
  }
  static PlayerTileGroup* Group() { return engine::Engine::Current()->scene().FindObjectOfType<PlayerTileGroup>(); }
  static glm::vec2 HalfExtent() {
    return engine::Engine::Current()->scene().FindObjectOfType<content::LevelBounds>()->halfExtent;
  }

  std::unique_ptr<e2e::TestLevels> testLevels;
  fs::path dataDir;
  std::unique_ptr<engine::Engine> game;
};

// How far the furthest edge of a group tile is past the arena's inner wall faces (0 or
// below: inside).
float WorstOverhang(const PlayerTileGroup& group, glm::vec2 half) {
  float worst = -1e9f;
  for (Tile* t : group.tiles()) {
    const glm::vec3 p = t->transform()->position();
    const float edge = 1.2f;  // half a tile
    worst = std::max({worst, std::abs(p.x) + edge - half.x, std::abs(p.z) + edge - half.y});
  }
  return worst;
}

TEST_F(DesignedLevels, LevelOnesTopWallHoldsTheGroupAfterTwoSwipesUp) {
  UseTestLevels();  // two tiles straight up from the group, then the top wall
  ASSERT_TRUE(StartAtLevel(1));
  ASSERT_TRUE(e2e::TapMenu(*game));
  const glm::vec2 half = HalfExtent();
  float worst = -1e9f;
  for (int swipe = 0; swipe < 2; ++swipe) {
    e2e::SwipeUp(*game);
    for (int i = 0; i < 150; ++i) {
      e2e::Frame(*game);
      worst = std::max(worst, WorstOverhang(*Group(), half));
    }
  }
  EXPECT_EQ(Group()->tiles().size(), 3u) << "both tiles caught";
  EXPECT_LE(worst, 0.05f) << "a tile stood past the wall";
}

TEST_F(DesignedLevels, LevelOnesTopWallHoldsTheGroupDrivenUpWithTheStick) {
  UseTestLevels();  // two tiles straight up from the group, then the top wall
  ASSERT_TRUE(StartAtLevel(1, true));
  ASSERT_TRUE(e2e::TapMenu(*game));
  const glm::vec2 half = HalfExtent();
  // The stick floats: pressed low on the screen and held pushed up for four seconds.
  const glm::vec2 at(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.2f);
  engine::Input::QueuePointerDown(at);
  e2e::Frame(*game);
  engine::Input::QueuePointerMove(at + glm::vec2(0.0f, 150.0f));
  float worst = -1e9f;
  for (int i = 0; i < 240; ++i) {
    e2e::Frame(*game);
    worst = std::max(worst, WorstOverhang(*Group(), half));
  }
  engine::Input::QueuePointerUp(at + glm::vec2(0.0f, 150.0f));
  e2e::Frame(*game);
  EXPECT_EQ(Group()->tiles().size(), 3u) << "both tiles caught";
  EXPECT_LE(worst, 0.05f) << "a tile stood past the wall";
}

TEST_F(DesignedLevels, ALevelRestartedWhileTheGroupGlidesCanBeSteeredAgain) {
  // The third test level leaves the group eight cells of open floor straight up: a long glide.
  UseTestLevels();
  ASSERT_TRUE(StartAtLevel(3));
  ASSERT_TRUE(e2e::TapMenu(*game));
  e2e::SwipeUp(*game);
  ASSERT_TRUE(PlayerTileGroup::_moving) << "gliding";
  const engine::Ref<PlayerTileGroup> old(Group());
  ASSERT_TRUE(e2e::TapObject(*game, "RestartButton"));
  // However the restart comes back (straight into play or by the menu), a new level stands.
  bool glidingAtTheEnd = false;
  for (int i = 0; i < 600 && (old || e2e::Loading() || !Group()); ++i) {
    if (old) glidingAtTheEnd = PlayerTileGroup::_moving;
    e2e::Frame(*game);
  }
  ASSERT_FALSE(old) << "the level was made anew";
  ASSERT_TRUE(glidingAtTheEnd) << "the old level went while its group still glided";
  for (int i = 0; i < 10; ++i) e2e::Frame(*game);
  if (content::Flow().stateMachine.currentState() == &content::Flow().menu) {
    ASSERT_TRUE(e2e::TapMenu(*game));
  }
  EXPECT_FALSE(PlayerTileGroup::_moving) << "the new level starts ready";
  const glm::vec3 start = Group()->transform()->position();
  e2e::SwipeUp(*game);
  for (int i = 0; i < 30; ++i) e2e::Frame(*game);
  EXPECT_GT(Group()->transform()->position().z - start.z, 1.0f) << "the swipe moved the new group";
}

// Watches every frame of a fight from the player's seat. A new bullet must be headed at a
// living health system of the side it was fired at (its line passes through that unit's
// box, within the bullet's range); a health system that loses health must have a bullet
// stop on it in the same frame.
class FightWatch {
 public:
  static constexpr float kHitReach = 0.8f;   // a unit's box half width, a bullet's width
  static constexpr float kStopReach = 1.6f;  // plus a physics step of flight

  void Frame(const engine::Scene& scene) {
    std::vector<HealthSystem*> health = scene.FindObjectsOfType<HealthSystem>();
    std::vector<Bullet*> bullets = scene.FindObjectsOfType<Bullet>();
    std::vector<glm::vec3> stops;
    for (Bullet* b : bullets) {
      const bool flying = b->gameObject()->GetComponent<engine::MeshRenderer>()->enabled();
      Seen& seen = _bullets[b];
      const glm::vec3 at = b->transform()->position();
      if (flying && (!seen.flying || b->distance() < seen.distance)) {
        ++shots;
        if (!HeadedAtHealth(*b, health)) Note(_aimless, "a shot from", at, b->transform()->forward());
      }
      if (seen.flying && !flying && b->distance() < b->Range()) stops.push_back(at);
      seen = {flying, b->distance()};
    }
    for (HealthSystem* h : health) {
      const int now = h->currentHealth();
      auto it = _health.find(h);
      if (it != _health.end() && now < it->second) {
        ++hits;
        const glm::vec3 p = h->transform()->position();
        bool reached = false;
        for (const glm::vec3& s : stops) reached = reached || glm::distance(glm::vec2(s.x, s.z), glm::vec2(p.x, p.z)) <= kStopReach;
        if (!reached) Note(_unreached, "damage without a bullet at", p, glm::vec3(0.0f));
      }
      _health[h] = now;
    }
  }
  int shots = 0;
  int hits = 0;
  int aimless() const { return _aimless.count; }
  int unreached() const { return _unreached.count; }
  std::string Examples() const { return _aimless.text + _unreached.text; }

 private:
  struct Seen {
    bool flying = false;
    float distance = 0.0f;
  };
  struct Faults {
    int count = 0;
    std::string text;
  };
  static bool HeadedAtHealth(const Bullet& b, const std::vector<HealthSystem*>& health) {
    const glm::vec3 from = b.transform()->position();
    const glm::vec3 dir = b.transform()->forward();
    for (const HealthSystem* h : health) {
      if (h->Dead() || h->gameObject()->layer() != b.gameObject()->layer()) continue;
      const glm::vec3 to = h->transform()->position() - from;
      const float along = glm::dot(to, dir);
      if (along < 0.0f || along > b.Range()) continue;
      const glm::vec3 off = to - dir * along;
      if (glm::length(glm::vec2(off.x, off.z)) <= kHitReach) return true;
    }
    return false;
  }
  static void Note(Faults& f, const char* what, glm::vec3 at, glm::vec3 dir) {
    if (++f.count > 3) return;
    std::ostringstream line;
    line << what << " (" << at.x << ", " << at.y << ", " << at.z << ") along (" << dir.x << ", " << dir.y << ", " << dir.z << ")\n";
    f.text += line.str();
  }
  std::map<const Bullet*, Seen> _bullets;
  std::map<const HealthSystem*, int> _health;
  Faults _aimless;
  Faults _unreached;
};

class DesignedFights : public DesignedLevels, public ::testing::WithParamInterface<int> {};

// The bot plays the level; every frame of it is watched, and once the level is over no
// unit still fights and no health bar of the group is left up.
TEST_P(DesignedFights, UnitsShootWhatTheyFaceAndEveryHitIsSeenToLand) {
  ASSERT_TRUE(StartAtLevel(GetParam()));
  engine::GameObject* runner = engine::GameObject::Create("AppRunner");
  game->DontDestroyOnLoad(runner);
  auto* reporter = runner->AddComponent<app::LevelReporter>();
  reporter->levelsToPlay = 1;
  runner->AddComponent<app::AutoplayBot>();
  FightWatch watch;
  std::vector<std::string> strayBars;
  bool fought = false;
  for (int i = 0; i < 60 * 60 && !reporter->done(); ++i) {
    e2e::Frame(*game);
    watch.Frame(game->scene());
    PlayerTileGroup* group = Group();
    if (!group) continue;
    fought = fought || group->fighting();
    if (group->fighting() || !fought || !PlayerTileGroup::_canMove) continue;
    // Between fights: the group's bars went with its fight, and nobody is at it any more.
    for (Tile* t : group->tiles()) {
      Unit* u = t->AssignedUnit();
      if (!u) continue;
      if (u->healthSystem()->canvas->activeSelf() && strayBars.size() < 3) {
        strayBars.push_back("frame " + std::to_string(i) + ": a bar over a group unit at " +
                            std::to_string(u->healthSystem()->currentHealth()));
      }
    }
  }
  ASSERT_TRUE(reporter->done());
  EXPECT_EQ(reporter->levelsWon, 1);
  EXPECT_TRUE(fought);
  EXPECT_GT(watch.shots, 5);
  EXPECT_GT(watch.hits, 2);
  EXPECT_EQ(watch.aimless(), 0) << "of " << watch.shots << " shots\n" << watch.Examples();
  EXPECT_EQ(watch.unreached(), 0) << "of " << watch.hits << " hits\n" << watch.Examples();
  EXPECT_TRUE(strayBars.empty()) << strayBars.front();
  for (HealthSystem* h : game->scene().FindObjectsOfType<HealthSystem>()) {
    if (h->canvas->activeSelf()) {
      EXPECT_GE(std::stoi(h->healthText->text()), 0) << "a bar below zero";
    }
  }
}

// Level 6: an enemy soldier that starts facing away; level 8: a turret at the top wall.
INSTANTIATE_TEST_SUITE_P(Levels, DesignedFights, ::testing::Values(6, 8, 10, 12));

}  // namespace
