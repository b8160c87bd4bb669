// The life-cycle steps of behaviours: when Awake, OnEnable, Start and the per-frame steps run.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/time/Time.h"
#include "tests/engine/core/Probe.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
 protected:
  StepLog log;  // outlives the engine, whose shutdown still logs OnDisable and OnDestroy
  Engine engine;
  Probe* AddProbe(GameObject* go, const std::string& id) { return go->AddComponent<Probe>(log, id); }
};

TEST_F(Lifecycle, AddComponentWakesAtOnceAndStartsOnTheNextFrameBeforeAnyUpdate) {
  GameObject* go = GameObject::Create("a");
  AddProbe(go, "a");
  AddProbe(go, "b");
  EXPECT_EQ(log.lines, (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  log.Clear();

  // Frames shorter than the fixed step, so that no FixedUpdate comes in between.
  engine.Tick(0.005f);
  EXPECT_EQ(log.lines, (Lines{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  log.Clear();

  engine.Tick(0.005f);
  EXPECT_EQ(log.lines, (Lines{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Lifecycle, ABuildWakesTheWholeTreeAtItsEndInCreationOrder) {
  bool treeSeenByAwake = false;
  ObjectTemplate t{.name = "root"};
  t.build = [&](GameObject& root) {
    Probe* r = AddProbe(&root, "root");
    GameObject* child = GameObject::Create("child", root.transform());
    AddProbe(child, "child");
    GameObject* grandchild = GameObject::Create("grandchild", child->transform());
    AddProbe(grandchild, "grandchild");
    log.lines.push_back("built");
    r->onAwake = [&](Probe& self) {
      treeSeenByAwake = self.gameObject()->GetComponentsInChildren<Probe>().size() == 3 &&
                        self.transform()->Find("child")->Find("grandchild") != nullptr;
    };
  };
  Instantiate(t);
  EXPECT_EQ(log.lines, (Lines{"built", "root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable",
                              "grandchild.Awake", "grandchild.OnEnable"}));
  EXPECT_TRUE(treeSeenByAwake);
}

TEST_F(Lifecycle, NestedBuildsWakeOnlyWhenTheOutermostCloses) {
  {
    BuildScope outer(engine);
    AddProbe(GameObject::Create("a"), "a");
    {
      BuildScope inner(engine);
      AddProbe(GameObject::Create("b"), "b");
    }
    EXPECT_TRUE(log.lines.empty());
  }
  EXPECT_EQ(log.lines, (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(Lifecycle, AwakeWaitsUntilTheObjectIsFirstActiveAndRunsOnce) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child", parent->transform());
  Probe* p = AddProbe(child, "c");
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(p->awoken());
  RunFrames(engine, 3);
  EXPECT_TRUE(log.lines.empty()) << "nothing runs on an inactive object";

  parent->SetActive(true);
  EXPECT_EQ(log.lines, (Lines{"c.Awake", "c.OnEnable"}));
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(log.Count("c.Awake"), 1);
  EXPECT_EQ(log.Count("c.OnEnable"), 2);
  EXPECT_EQ(log.Count("c.OnDisable"), 1);
}

TEST_F(Lifecycle, ObjectsMadeDuringAFrameStartOnTheNextFrame) {
  GameObject* maker = GameObject::Create("maker");
  Probe* m = AddProbe(maker, "m");
  Probe* made = nullptr;
  m->onUpdate = [&](Probe&) {
    if (!made) made = AddProbe(GameObject::Create("made"), "n");
  };
  engine.Tick(0.005f);
  EXPECT_EQ(log.lines,
            (Lines{"m.Awake", "m.OnEnable", "m.Start", "m.Update", "n.Awake", "n.OnEnable", "m.LateUpdate"}));
  log.Clear();
  engine.Tick(0.005f);
  EXPECT_EQ(log.lines, (Lines{"n.Start", "m.Update", "n.Update", "m.LateUpdate", "n.LateUpdate"}));
}

TEST_F(Lifecycle, ADisabledBehaviourStartsWhenFirstEnabled) {
  GameObject* go = GameObject::Create("a");
  Probe* p = AddProbe(go, "a");
  p->SetEnabled(false);
  RunFrames(engine, 3);
  EXPECT_EQ(log.lines, (Lines{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  EXPECT_FALSE(p->started());
  log.Clear();

  p->SetEnabled(true);
  EXPECT_EQ(log.lines, (Lines{"a.OnEnable"}));
  engine.Tick(kFrame);
  EXPECT_EQ(log.lines, (Lines{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
  p->SetEnabled(false);
  p->SetEnabled(true);
  RunFrames(engine, 2);
  EXPECT_EQ(log.Count("a.Start"), 1);
}

TEST_F(Lifecycle, ABehaviourDisabledInsideABuildIsAwokenButNotEnabled) {
  Probe* p = nullptr;
  {
    BuildScope scope(engine);
    p = AddProbe(GameObject::Create("a"), "a");
    p->SetEnabled(false);
  }
  EXPECT_EQ(log.lines, (Lines{"a.Awake"}));
  RunFrames(engine, 2);
  EXPECT_EQ(log.lines, (Lines{"a.Awake"}));
  p->SetEnabled(true);
  engine.Tick(kFrame);
  EXPECT_EQ(log.lines, (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, StartRunsOnlyOnceTheObjectIsActive) {
  GameObject* go = GameObject::Create("a");
  Probe* p = AddProbe(go, "a");
  go->SetActive(false);
  RunFrames(engine, 2);
  EXPECT_FALSE(p->started());
  go->SetActive(true);
  engine.Tick(kFrame);
  EXPECT_TRUE(p->started());
  EXPECT_EQ(p->updates, 1);
}

// Any sequence of switches keeps OnEnable and OnDisable paired: after each one the behaviour
// has had exactly one more OnEnable than OnDisable when it is active and enabled, else as many.
TEST_F(Lifecycle, OnEnableAndOnDisableStayBalancedUnderAnySequenceOfSwitches) {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root->transform());
  GameObject* leaf = GameObject::Create("leaf", mid->transform());
  GameObject* objects[] = {root, mid, leaf};
  Probe* probes[] = {AddProbe(root, "r"), AddProbe(mid, "m"), AddProbe(leaf, "l"), AddProbe(leaf, "l2")};

  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int step = 0; step < 400; ++step) {
    const uint32_t what = next() % 7;
    if (what < 3) {
      GameObject* go = objects[next() % 3];
      go->SetActive(!go->activeSelf());
    } else if (what < 6) {
      Probe* p = probes[next() % 4];
      p->SetEnabled(!p->enabled());
    } else {
      // Move the leaf between the root and the middle object: its parent's state changes.
      leaf->transform()->SetParent(leaf->transform()->parent() == mid->transform() ? root->transform()
                                                                                   : mid->transform());
    }
    if (step % 5 == 0) engine.Tick(kFrame);
    for (Probe* p : probes) {
      const int balance = log.Count(p->id() + ".OnEnable") - log.Count(p->id() + ".OnDisable");
      const bool on = p->enabled() && p->gameObject()->activeInHierarchy();
      ASSERT_EQ(balance, on ? 1 : 0) << p->id() << " at step " << step;
      ASSERT_EQ(on, p->isActiveAndEnabled());
    }
  }
  EXPECT_EQ(log.Count("l.Awake"), 1);
}

// Behaviours switched off before their first frame wait aside for their Start: switched on
// again (even twice over, or off again at once), they start once on the next frame; destroyed
// while waiting, never; the others are not held up.
TEST_F(Lifecycle, BehavioursSwitchedOffBeforeTheirStartStartOnceWhenSwitchedOnAgain) {
  constexpr int kCount = 40;
  std::vector<GameObject*> objects;
  std::vector<Probe*> probes;
  for (int i = 0; i < kCount; ++i) {
    objects.push_back(GameObject::Create("o" + std::to_string(i)));
    probes.push_back(AddProbe(objects.back(), "p" + std::to_string(i)));
  }
  // A quarter by their object, a quarter by themselves; the rest start at once.
  for (int i = 0; i < kCount / 2; ++i) {
    if (i % 2 == 0) {
      objects[i]->SetActive(false);
    } else {
      probes[i]->SetEnabled(false);
    }
  }
  RunFrames(engine, 3);
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(probes[i]->started(), i >= kCount / 2) << i;
  uint32_t seed = 777;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  std::vector<bool> gone(kCount, false);
  for (int frame = 0; frame < 60; ++frame) {
    for (int k = 0; k < 6; ++k) {
      const int i = static_cast<int>(next() % (kCount / 2));
      if (gone[i]) continue;
      switch (next() % 5) {
        case 0: objects[i]->SetActive(!objects[i]->activeSelf()); break;
        case 1: probes[i]->SetEnabled(!probes[i]->enabled()); break;
        case 2:  // on and off again within the frame: still waiting
          probes[i]->SetEnabled(!probes[i]->enabled());
          probes[i]->SetEnabled(!probes[i]->enabled());
          break;
        case 3:
          if (next() % 4 == 0) {
            DestroyImmediate(objects[i]);
            gone[i] = true;
          }
          break;
        default: break;
      }
    }
    std::vector<bool> onBefore(kCount, false);
    for (int i = 0; i < kCount; ++i) onBefore[i] = !gone[i] && probes[i]->isActiveAndEnabled();
    engine.Tick(kFrame);
    for (int i = 0; i < kCount; ++i) {
      const std::string id = "p" + std::to_string(i);
      ASSERT_LE(log.Count(id + ".Start"), 1) << id << " at frame " << frame;
      if (onBefore[i]) {
        ASSERT_TRUE(probes[i]->started()) << id << " at frame " << frame;
        ASSERT_GT(probes[i]->updates, 0) << id << " at frame " << frame;
      }
    }
  }
  for (int i = 0; i < kCount; ++i) {
    if (gone[i] || probes[i]->started()) continue;
    objects[i]->SetActive(true);
    probes[i]->SetEnabled(true);
    engine.Tick(kFrame);
    EXPECT_TRUE(probes[i]->started()) << i;
  }
}

TEST_F(Lifecycle, PerFrameStepsRunOnlyForStartedEnabledActiveBehaviours) {
  GameObject* go = GameObject::Create("a");
  Probe* p = AddProbe(go, "a");
  RunFrames(engine, 6);  // 0.1 s: a few fixed steps
  const int updates = p->updates;
  const int fixed = p->fixedUpdates;
  EXPECT_EQ(updates, 6);
  EXPECT_GT(fixed, 0);

  p->SetEnabled(false);
  RunFrames(engine, 6);
  go->SetActive(false);
  p->SetEnabled(true);
  RunFrames(engine, 6);
  EXPECT_EQ(p->updates, updates);
  EXPECT_EQ(p->fixedUpdates, fixed);
  EXPECT_EQ(log.Count("a.LateUpdate"), 6);

  go->SetActive(true);
  RunFrames(engine, 6);
  EXPECT_EQ(p->updates, updates + 6);
  EXPECT_GT(p->fixedUpdates, fixed);
}

// Switched off and on, from outside a frame and from inside another's Update, behaviours
// run in their creation order: a later one switched on before its turn runs that frame, one
// switched off before its turn does not, and a behaviour's going leaves the rest in order.
// Switched-off fillers between them make runs longer than the pass skips at once, and
// their going (the lists closing up) must keep who is switched on and off.
TEST_F(Lifecycle, SwitchingBehavioursOffAndOnKeepsTheirCreationOrder) {
  std::vector<Probe*> p;
  std::vector<GameObject*> fillerObjects;
  auto fillers = [&](int n) {
    for (int i = 0; i < n; ++i) {
      fillerObjects.push_back(GameObject::Create("filler"));
      AddProbe(fillerObjects.back(), "filler")->SetEnabled(false);
    }
  };
  for (const char* id : {"a", "b", "c", "d", "e"}) {
    p.push_back(AddProbe(GameObject::Create(id), id));
    fillers(p.size() == 2 ? 150 : 3);
  }
  auto updates = [&] {
    Lines out;
    for (const auto& l : log.lines) {
      if (l.size() > 7 && l.compare(l.size() - 7, 7, ".Update") == 0) out.push_back(l);
    }
    log.Clear();
    return out;
  };
  engine.Tick(0.005f);
  p[3]->SetEnabled(false);
  p[4]->gameObject()->SetActive(false);
  updates();
  engine.Tick(0.005f);
  EXPECT_EQ(updates(), (Lines{"a.Update", "b.Update", "c.Update"}));

  p[1]->onUpdate = [&](Probe&) {
    p[0]->SetEnabled(false);  // its turn is over: from the next frame on
    p[2]->SetEnabled(false);
    p[3]->SetEnabled(true);
    p[4]->gameObject()->SetActive(true);
  };
  engine.Tick(0.005f);
  EXPECT_EQ(updates(), (Lines{"a.Update", "b.Update", "d.Update", "e.Update"}));

  p[1]->onUpdate = nullptr;
  engine.DestroyImmediate(p[1]->gameObject());
  p[2]->SetEnabled(true);
  p[0]->SetEnabled(true);
  for (int frame = 0; frame < 3; ++frame) {
    engine.Tick(0.005f);
    EXPECT_EQ(updates(), (Lines{"a.Update", "c.Update", "d.Update", "e.Update"})) << frame;
  }

  p[3]->SetEnabled(false);
  for (GameObject* f : fillerObjects) engine.DestroyImmediate(f);
  for (int frame = 0; frame < 2; ++frame) {
    engine.Tick(0.005f);
    EXPECT_EQ(updates(), (Lines{"a.Update", "c.Update", "e.Update"})) << frame;
  }
  p[3]->SetEnabled(true);
  p[0]->SetEnabled(false);
  engine.Tick(0.005f);
  EXPECT_EQ(updates(), (Lines{"c.Update", "d.Update", "e.Update"}));
}

// Counts fixed steps where the physics step would run.
class StepCounter : public Subsystem {
 public:
  explicit StepCounter(Engine&) {}
  void OnFixedStep() override { ++steps; }
  int steps = 0;
};

struct FixedStepCase {
  float frameTime;
  float timeScale;
  int frames;
  int fixedSteps;
};

class FixedSteps : public Lifecycle, public ::testing::WithParamInterface<FixedStepCase> {};

TEST_P(FixedSteps, FollowTheScaledClockInStepsOfTwentyMilliseconds) {
  const FixedStepCase c = GetParam();
  Probe* p = AddProbe(GameObject::Create("a"), "a");
  StepCounter& counter = engine.GetSubsystem<StepCounter>();
  engine.Tick(0.0f);  // starts the probe without moving the clock
  Time::SetTimeScale(c.timeScale);
  RunFrames(engine, c.frames, c.frameTime);
  EXPECT_EQ(counter.steps, c.fixedSteps);
  EXPECT_EQ(p->fixedUpdates, c.fixedSteps);
  EXPECT_EQ(engine.clock().fixedStepCount(), c.fixedSteps);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FixedSteps,
    ::testing::Values(FixedStepCase{1.0f / 60.0f, 1.0f, 60, 50}, FixedStepCase{1.0f / 60.0f, 0.5f, 60, 25},
                      FixedStepCase{1.0f / 60.0f, 0.0f, 60, 0}, FixedStepCase{1.0f / 60.0f, 2.0f, 60, 100},
                      FixedStepCase{1.0f / 30.0f, 1.0f, 30, 50}, FixedStepCase{0.05f, 1.0f, 20, 50},
                      FixedStepCase{0.02f, 1.0f, 50, 50}, FixedStepCase{1.0f / 120.0f, 1.0f, 120, 50},
                      // A stall of a second counts as a third of one.
                      FixedStepCase{1.0f, 1.0f, 3, 50}));

TEST_F(Lifecycle, AStepThatThrowsIsReportedAndTheFrameGoesOn) {
  Probe* a = AddProbe(GameObject::Create("thrower"), "a");
  Probe* b = AddProbe(GameObject::Create("b"), "b");
  a->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
  ::testing::internal::CaptureStderr();
  RunFrames(engine, 2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Update of 'thrower' threw: boom"), std::string::npos) << err;
  EXPECT_EQ(b->updates, 2);
  EXPECT_EQ(log.Count("a.LateUpdate"), 2);
}

}  // namespace
}  // namespace engine::test
