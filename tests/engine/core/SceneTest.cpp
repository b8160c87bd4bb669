// Object templates and scenes: placement on Instantiate, loads by build index, kept objects.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/math/Rotation.h"
#include "engine/time/Time.h"
#include "tests/engine/core/Probe.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

// Compares each axis with a small tolerance, since positions that pass through rotations pick up
// rounding errors.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class Scenes : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so declaring log before engine keeps it alive longer.
  // Probes hold a reference to it and may still write steps while the engine goes down.
  StepLog log;
  Engine engine;
};

// The quarter turn and the half scale are there to show up in the barrel's world position, so a
// pose applied wrongly to the root is seen in its child as well.
ObjectTemplate Turret() {
  ObjectTemplate t{.name = "Turret"};
  t.localPosition = {0, 1, 2};
  t.localRotation = EulerToQuat({0, 90, 0});
  t.localScale = glm::vec3(0.5f);
  t.build = [](GameObject& root) {
    GameObject* barrel = GameObject::Create("Barrel", root.transform());
    barrel->transform()->SetLocalPosition({0, 0, 2});
  };
  return t;
}

TEST_F(Scenes, InstantiatePlacesTheRootByTheTemplatesLocalPoseUnderTheParent) {
  Transform* parent = GameObject::Create("parent")->transform();
  parent->SetPosition({10, 0, 0});
  GameObject* turret = Instantiate(Turret(), parent);
  ASSERT_NE(turret, nullptr);
  EXPECT_EQ(turret->name(), "Turret");
  EXPECT_EQ(turret->transform()->parent(), parent);
  ExpectNear(turret->transform()->localPosition(), {0, 1, 2});
  // The parent is neither turned nor scaled, so its position is simply added: (10, 0, 0) + (0, 1,
  // 2).
  ExpectNear(turret->transform()->position(), {10, 1, 2});
  ExpectNear(turret->transform()->localScale(), glm::vec3(0.5f));
  // The barrel is 2 ahead of the turret, which faces +X, at half scale: 1 unit along +X.
  ExpectNear(turret->transform()->Find("Barrel")->position(), {11, 1, 2});
}

TEST_F(Scenes, InstantiateAtAWorldPoseIgnoresTheTemplatesOwn) {
  Transform* parent = GameObject::Create("parent")->transform();
  // The parent is moved and turned half round so that a world pose mistaken for a local one would
  // land elsewhere.
  parent->SetPositionAndRotation({5, 0, 0}, EulerToQuat({0, 180, 0}));
  GameObject* turret = Instantiate(Turret(), glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0), parent);
  EXPECT_EQ(turret->transform()->parent(), parent);
  ExpectNear(turret->transform()->position(), {1, 2, 3});
  // q and -q are the same rotation, so only the size of the dot product counts.
  EXPECT_NEAR(std::abs(glm::dot(turret->transform()->rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
  GameObject* loose = Instantiate(Turret(), glm::vec3(-1, 0, 0), EulerToQuat({0, 90, 0}));
  EXPECT_EQ(loose->transform()->parent(), nullptr);
  // The turret at x = -1 faces +X, and the barrel's 2 units shrink to 1 at half scale: -1 + 1 = 0.
  ExpectNear(loose->transform()->Find("Barrel")->position(), {0, 0, 0});
}

TEST_F(Scenes, InstantiateAsGivesTheRootsComponent) {
  ObjectTemplate t{.name = "Thing"};
  t.build = [this](GameObject& root) { root.AddComponent<Probe>(log, "thing"); };
  Probe* p = InstantiateAs<Probe>(t);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->id(), "thing");
  EXPECT_EQ(log.lines, (Lines{"thing.Awake", "thing.OnEnable"}));
  EXPECT_EQ(InstantiateAs<Transform>(Turret())->gameObject()->name(), "Turret");
  // No template adds this class, so the result must be null rather than some other component of
  // the root.
  struct Absent : Behaviour {};
  EXPECT_EQ(InstantiateAs<Absent>(Turret()), nullptr);
}

TEST_F(Scenes, LoadingASceneReplacesEverythingButTheKeptObjects) {
  engine.RegisterScene(0, "Splash", [this](Engine&) {
    GameObject::Create("logo")->AddComponent<Probe>(log, "logo");
    log.lines.push_back("built splash");
  });
  engine.RegisterScene(1, "Gameplay", [this](Engine&) {
    GameObject* arena = GameObject::Create("arena");
    GameObject::Create("floor", arena->transform())->AddComponent<Probe>(log, "floor");
    log.lines.push_back("built gameplay");
  });
  EXPECT_EQ(engine.sceneCount(), 2);
  ASSERT_TRUE(engine.LoadScene(0));
  EXPECT_EQ(log.lines, (Lines{"built splash", "logo.Awake", "logo.OnEnable"}))
      << "Awake waits for the whole build";
  EXPECT_EQ(engine.scene().buildIndex(), 0);
  EXPECT_EQ(engine.scene().name(), "Splash");

  GameObject* music = GameObject::Create("music");
  music->AddComponent<Probe>(log, "music");
  GameObject* held = GameObject::Create("held", music->transform());
  DontDestroyOnLoad(held);  // keeps its whole tree, from the root
  // Watches the old scene's object: the Ref must read as empty once the load has destroyed it.
  Ref<GameObject> logo(engine.scene().Find("logo"));
  RunFrames(engine, 3);
  // Drops the steps of the first scene, so the next comparison holds only what the load itself
  // causes.
  log.Clear();

  ASSERT_TRUE(engine.LoadScene(1));
  EXPECT_FALSE(logo);
  // The old scene is taken down completely before the new one is built. music has no line here
  // because a kept object is neither disabled nor woken again.
  EXPECT_EQ(log.lines,
            (Lines{"logo.OnDisable", "logo.OnDestroy", "built gameplay", "floor.Awake", "floor.OnEnable"}));
  EXPECT_NE(engine.scene().Find("music"), nullptr);
  EXPECT_NE(engine.scene().Find("held"), nullptr);
  EXPECT_NE(engine.scene().Find("floor"), nullptr);
  EXPECT_EQ(engine.scene().buildIndex(), 1);
  EXPECT_EQ(engine.scene().name(), "Gameplay");
  engine.Tick(kFrame);
  EXPECT_EQ(log.Count("music.Update"), 1);
  EXPECT_EQ(log.Count("floor.Start"), 1);
}

TEST_F(Scenes, ALoadAskedForDuringAFrameHappensAtItsEnd) {
  engine.RegisterScene(0, "A", [](Engine&) { GameObject::Create("from A"); });
  engine.RegisterScene(1, "B", [this](Engine&) {
    GameObject::Create("from B")->AddComponent<Probe>(log, "b");
    log.lines.push_back("built B");
  });
  engine.LoadScene(0);
  // Created after scene A was loaded and not marked as kept, so the trigger goes away with A.
  Probe* trigger = GameObject::Create("trigger")->AddComponent<Probe>(log, "t");
  engine.Tick(0.005f);  // frames shorter than a fixed step keep FixedUpdate out of the log
  log.Clear();
  trigger->onUpdate = [&](Probe&) {
    // True here only means that the request was accepted; the LateUpdate hook below still finds
    // the old scene.
    EXPECT_TRUE(engine.LoadScene(1));
    trigger->onUpdate = nullptr;
  };
  trigger->onLateUpdate = [&](Probe&) {
    EXPECT_NE(engine.scene().Find("from A"), nullptr) << "the old scene lasts the whole frame";
  };
  engine.Tick(0.005f);
  EXPECT_EQ(engine.scene().Find("from A"), nullptr);
  EXPECT_NE(engine.scene().Find("from B"), nullptr);
  // The trigger finishes its frame, LateUpdate included, before it is torn down; only then is B
  // built and its Probe woken.
  EXPECT_EQ(log.lines, (Lines{"t.Update", "t.LateUpdate", "t.OnDisable", "t.OnDestroy", "built B", "b.Awake",
                              "b.OnEnable"}));
}

TEST_F(Scenes, TimeSinceLevelLoadRestartsWithEachLoad) {
  engine.RegisterScene(0, "A", [](Engine&) {});
  // 30 frames of 1/60 s make 0.5 s. The load resets only the level's clock, so six more frames
  // give 0.1 there and 36 / 60 = 0.6 in total time.
  RunFrames(engine, 30);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5, 1e-5);
  engine.LoadScene(0);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0, 1e-9);
  RunFrames(engine, 6);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.1, 1e-5);
  EXPECT_NEAR(Time::time(), 0.6, 1e-5);
  // At half speed six frames add 0.05 instead of 0.1, which takes the level's clock from 0.1 to
  // 0.15.
  Time::SetTimeScale(0.5f);
  RunFrames(engine, 6);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.15, 1e-5) << "scaled, like time";
}

TEST_F(Scenes, AnUnknownBuildIndexIsRefusedWithAMessage) {
  GameObject::Create("stays");
  ::testing::internal::CaptureStderr();
  // No scene is registered in this test. The refusal must name the index and leave the present
  // objects alone.
  EXPECT_FALSE(engine.LoadScene(7));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("7"), std::string::npos);
  EXPECT_NE(engine.scene().Find("stays"), nullptr);
}

}  // namespace
}  // namespace engine::test
