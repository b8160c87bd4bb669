// Destruction: deferred to the frame's end, delayed, immediate, and from inside callbacks.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "tests/engine/core/Probe.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so every case starts with an empty log and an
// engine of its own. The probes write their life-cycle steps to the log, and a Ref turning false
// shows when an object is really gone.
class Destruction : public ::testing::Test {
 protected:
  // Must stay declared before the engine: members are destroyed in reverse order, and the engine's
  // shutdown still makes probes write OnDisable and OnDestroy here.
  StepLog log;
  Engine engine;
  Probe* AddProbe(GameObject* go, const std::string& id) { return go->AddComponent<Probe>(log, id); }
};

// Creation order matters here, because behaviours update in that order: the victim has had its
// Update before the killer asks for its destruction, and the witness looks afterwards, in the same
// frame.
TEST_F(Destruction, DestroyWaitsForTheEndOfTheFrame) {
  GameObject* victim = GameObject::Create("victim");
  Probe* v = AddProbe(victim, "v");
  Probe* killer = AddProbe(GameObject::Create("killer"), "k");
  Probe* witness = AddProbe(GameObject::Create("witness"), "w");
  Ref<GameObject> victimRef(victim);
  Ref<Probe> probeRef(v);
  // Gets every Start out of the way, so that the cleared log holds the second frame alone. Two
  // frames of 0.005 s stay below the 0.02 s fixed step, so no FixedUpdate shows up in the exact
  // list below.
  engine.Tick(0.005f);
  log.Clear();

  bool seenDuringUpdate = false, seenDuringLateUpdate = false;
  killer->onUpdate = [&](Probe&) {
    Destroy(victim);
    killer->onUpdate = nullptr;
  };
  witness->onUpdate = [&](Probe&) { seenDuringUpdate = static_cast<bool>(victimRef); };
  witness->onLateUpdate = [&](Probe&) { seenDuringLateUpdate = static_cast<bool>(probeRef); };
  engine.Tick(0.005f);
  EXPECT_TRUE(seenDuringUpdate);
  EXPECT_TRUE(seenDuringLateUpdate);
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(probeRef);
  // LateUpdate comes after the Destroy call and still runs, since the object stays whole until the
  // frame ends.
  EXPECT_EQ(log.Of("v."), (Lines{"v.Update", "v.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
  EXPECT_EQ(engine.scene().Find("victim"), nullptr);
  EXPECT_EQ(engine.scene().objectCount(), 2u);
}

TEST_F(Destruction, ChildrenGoWithTheirParentEachDisabledThenDestroyed) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  GameObject* grandchild = GameObject::Create("grandchild", child->transform());
  GameObject* keeper = GameObject::Create("keeper");
  AddProbe(parent, "p");
  AddProbe(child, "c");
  AddProbe(grandchild, "g");
  Ref<GameObject> grandchildRef(grandchild);
  Ref<Transform> childTransform(child->transform());
  log.Clear();

  Destroy(parent);
  EXPECT_TRUE(grandchildRef) << "outside a frame too, destruction waits for the next frame's end";
  engine.Tick(0.005f);
  EXPECT_FALSE(grandchildRef);
  EXPECT_FALSE(childTransform);
  // Only the last two steps of each object are compared, so whatever the frame runs before the
  // destruction does not matter.
  for (const char* id : {"p.", "c.", "g."}) {
    const Lines steps = log.Of(id);
    // Stops the test if there are fewer than two steps, as end() - 2 would then point before the
    // start of the vector.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(Lines(steps.end() - 2, steps.end()),
              (Lines{std::string(id) + "OnDisable", std::string(id) + "OnDestroy"}));
  }
  EXPECT_EQ(engine.scene().roots(), std::vector<GameObject*>{keeper});
  EXPECT_EQ(engine.scene().objectCount(), 1u);
}

// No frame is run at all: the callbacks, the clearing of the Ref, the unlinking from the parent
// and the drop in the object count must all have happened when the call returns.
TEST_F(Destruction, DestroyImmediateActsWithinTheCall) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  GameObject* other = GameObject::Create("other", parent->transform());
  AddProbe(child, "c");
  Ref<GameObject> childRef(child);
  log.Clear();
  DestroyImmediate(child);
  EXPECT_EQ(log.lines, (Lines{"c.OnDisable", "c.OnDestroy"}));
  EXPECT_FALSE(childRef);
  EXPECT_EQ(parent->transform()->children(), std::vector<Transform*>{other->transform()});
  EXPECT_EQ(engine.scene().objectCount(), 2u);
}

struct DelayCase {
  float timeScale;
  float delay;
  int framesAlive;  // frames of 1/60 s after which the object is gone
};

class DelayedDestroy : public Destruction, public ::testing::WithParamInterface<DelayCase> {};

// The expected count is the delay divided by the scaled frame time. At scale 0.5 each frame
// advances the clock by 1/120 s, so a delay of 0.5 s takes 60 frames; at scale 2 it takes 15. A
// delay of zero still needs one frame, because destruction happens at a frame's end.
TEST_P(DelayedDestroy, TakesEffectOnceTheDelayHasPassedOnTheScaledClock) {
  const DelayCase c = GetParam();
  // Moves the clock off zero first, so a delay measured from the clock's start instead of from the
  // Destroy call would give a wrong count.
  RunFrames(engine, 10);
  Time::SetTimeScale(c.timeScale);
  Ref<GameObject> ref(GameObject::Create("doomed"));
  Destroy(ref.get(), c.delay);
  int frames = 0;
  // The cap ends the loop when the time scale is 0: the clock stands still, the delay never
  // passes, and the count stops at the 400 given in the table.
  while (ref && frames < 400) {
    engine.Tick(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, c.framesAlive);
}

INSTANTIATE_TEST_SUITE_P(Table, DelayedDestroy,
                         ::testing::Values(DelayCase{1.0f, 0.0f, 1}, DelayCase{1.0f, 0.5f, 30},
                                           DelayCase{1.0f, 0.25f, 15}, DelayCase{0.5f, 0.5f, 60},
                                           DelayCase{2.0f, 0.5f, 15}, DelayCase{0.0f, 0.5f, 400}));

TEST_F(Destruction, ABehaviourDestroysAnotherObjectAndItselfFromUpdate) {
  GameObject* self = GameObject::Create("self");
  GameObject* target = GameObject::Create("target");
  Probe* s = AddProbe(self, "s");
  AddProbe(target, "t");
  Ref<GameObject> selfRef(self), targetRef(target);
  s->onUpdate = [&](Probe& p) {
    Destroy(target);
    Destroy(p.gameObject());
  };
  // One frame covers Start, the Update that asks for both destructions, the LateUpdate that still
  // follows, and the destruction itself. That is why each step is counted exactly once.
  engine.Tick(0.005f);
  EXPECT_FALSE(selfRef);
  EXPECT_FALSE(targetRef);
  EXPECT_EQ(log.Count("s.Update"), 1);
  EXPECT_EQ(log.Count("s.LateUpdate"), 1);
  EXPECT_EQ(log.Count("s.OnDestroy"), 1);
  EXPECT_EQ(log.Count("t.OnDestroy"), 1);
  engine.Tick(0.005f);
  EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST_F(Destruction, DestroyingTwiceOrAGoneObjectIsHarmless) {
  GameObject* go = GameObject::Create("twice");
  AddProbe(go, "a");
  Destroy(go);
  Destroy(go);
  // Leaves a delayed request behind for an object that the earlier calls remove at the end of the
  // next frame.
  Destroy(go, 0.1f);
  engine.Tick(kFrame);
  EXPECT_EQ(log.Count("a.OnDestroy"), 1);
  // Ten frames of 1/60 s are about 0.17 s, enough for the 0.1 s request to come due when its
  // object is already gone.
  RunFrames(engine, 10);
  Destroy(static_cast<GameObject*>(nullptr));
  DestroyImmediate(static_cast<GameObject*>(nullptr));
  EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST_F(Destruction, AComponentGoesAtTheFrameEndAndItsObjectStays) {
  GameObject* go = GameObject::Create("holder");
  Probe* p = AddProbe(go, "a");
  Ref<Probe> ref(p);
  log.Clear();
  Destroy(p);
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr) << "a component on its way out is not found";
  EXPECT_TRUE(ref);
  engine.Tick(0.005f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(log.lines, (Lines{"a.OnDisable", "a.OnDestroy"}))
      << "not started: no Start or Update after Destroy";
  EXPECT_TRUE(go->alive());
  EXPECT_EQ(go->components().size(), 1u);  // the transform

  ::testing::internal::CaptureStderr();
  // A transform cannot be taken from its object: the call is refused with a message on stderr, so
  // the capture has to begin before it.
  Destroy(go->transform());
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Gives a deferred destruction the chance to happen, so that the check for the transform
  // afterwards means something.
  engine.Tick(0.005f);
  EXPECT_NE(err.find("Transform"), std::string::npos);
  EXPECT_NE(go->transform(), nullptr);
}

// References of different static types follow one target. When it is destroyed they all turn false
// together, compare equal to nullptr and yield a null pointer rather than a stale address.
TEST_F(Destruction, RefsSeeThroughBaseTypesAndCompareByTarget) {
  GameObject* go = GameObject::Create("a");
  Probe* p = AddProbe(go, "a");
  Ref<Probe> probe(p);
  Ref<Behaviour> behaviour(probe);
  Ref<Component> component(p);
  Ref<Probe> again(p);
  EXPECT_TRUE(probe == again);
  EXPECT_TRUE(behaviour == p);
  EXPECT_EQ(component.get(), static_cast<Component*>(p));
  DestroyImmediate(go);
  EXPECT_FALSE(probe);
  EXPECT_FALSE(behaviour);
  EXPECT_FALSE(component);
  EXPECT_TRUE(probe == nullptr);
  EXPECT_EQ(probe.operator->(), nullptr);
}

TEST_F(Destruction, ABehaviourMayDestroyItsOwnObjectImmediatelyFromUpdate) {
  GameObject* self = GameObject::Create("self");
  Probe* s = AddProbe(self, "s");
  Probe* after = AddProbe(GameObject::Create("after"), "after");
  // The probe is destroyed while its own Update is still on the call stack. The later behaviour
  // must not lose its turn in that frame, hence three updates in three frames.
  s->onUpdate = [](Probe& p) { DestroyImmediate(p.gameObject()); };
  RunFrames(engine, 3, 0.005f);
  EXPECT_EQ(log.Count("s.OnDestroy"), 1);
  EXPECT_EQ(after->updates, 3);
  EXPECT_EQ(engine.scene().objectCount(), 1u);
}

// OnDestroy of a child destroys its parent, the tree being destroyed: each part still goes
// once, and nothing is touched after it is freed (the sanitizer build checks that).
TEST_F(Destruction, CallbacksThatDestroyPartsOfATreeBeingDestroyed) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  GameObject* sibling = GameObject::Create("sibling", parent->transform());
  AddProbe(parent, "p");
  Probe* c = AddProbe(child, "c");
  AddProbe(sibling, "s");
  // Runs while the outer DestroyImmediate(parent) is still under way, so the parent is requested
  // again from within its own destruction, and the sibling is reached both from here and as a part
  // of the tree.
  c->onDestroy = [&](Probe&) {
    DestroyImmediate(parent);
    DestroyImmediate(sibling);
  };
  Ref<GameObject> parentRef(parent);
  DestroyImmediate(parent);
  EXPECT_FALSE(parentRef);
  EXPECT_EQ(engine.scene().objectCount(), 0u);
  EXPECT_EQ(log.Count("p.OnDestroy"), 1);
  EXPECT_EQ(log.Count("c.OnDestroy"), 1);
  EXPECT_EQ(log.Count("s.OnDestroy"), 1);
  EXPECT_EQ(log.Count("s.OnDisable"), 1);
}

// OnDestroy changes the tree being destroyed: a child made under it goes with it and never
// runs; a child moved out of it (with its own child) is not freed and keeps its place.
TEST_F(Destruction, CallbacksThatAddToOrTakeFromATreeBeingDestroyed) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* kept = GameObject::Create("kept", parent->transform());
  GameObject* grandchild = GameObject::Create("grandchild", kept->transform());
  Probe* p = AddProbe(parent, "p");
  AddProbe(kept, "k");
  AddProbe(grandchild, "g");
  engine.Tick(kFrame);
  // Counts three behaviours, one each on the parent, the kept object and the grandchild.
  const size_t before = engine.behaviourCount();
  Ref<GameObject> late;
  // Shows that the child list can change during the parent's OnDestroy: an object added now is
  // still destroyed with the parent, while one moved to the root is spared.
  p->onDestroy = [&](Probe&) {
    late = GameObject::Create("late", parent->transform());
    AddProbe(late.get(), "late");
    kept->transform()->SetParent(nullptr);
  };
  Ref<GameObject> keptRef(kept), grandchildRef(grandchild);
  DestroyImmediate(parent);
  EXPECT_FALSE(late);
  ASSERT_TRUE(keptRef && grandchildRef);
  EXPECT_EQ(engine.scene().objectCount(), 2u);
  EXPECT_EQ(kept->transform()->parent(), nullptr);
  ASSERT_EQ(kept->transform()->children().size(), 1u);
  EXPECT_EQ(kept->transform()->children()[0], grandchild->transform());
  // With 3 before, this expects 0: the two surviving objects stay in the scene, but their probes
  // no longer count as behaviours of the engine. The late probe does not count either.
  EXPECT_EQ(engine.behaviourCount(), before - 3);  // p, and k and g that the walk had met
  engine.Tick(kFrame);
  EXPECT_EQ(log.Count("late.OnEnable"), 1);
  EXPECT_EQ(log.Count("late.Update"), 0);
  // The grandchild is still a child of the kept object, so this one call empties the scene.
  DestroyImmediate(kept);
  EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST_F(Destruction, OnDisableMayDestroyAnotherObjectImmediately) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  Probe* pa = AddProbe(a, "a");
  AddProbe(b, "b");
  // Called during the destruction at the frame's end, so a second object is destroyed inside the
  // handling of the first.
  pa->onDisable = [&](Probe&) { DestroyImmediate(b); };
  Destroy(a);
  engine.Tick(kFrame);
  EXPECT_EQ(engine.scene().objectCount(), 0u);
  EXPECT_EQ(log.Count("b.OnDestroy"), 1);
}

// Start of one behaviour destroys another that is waiting for its Start in the same frame.
TEST_F(Destruction, StartMayDestroyABehaviourStillWaitingForItsStart) {
  Probe* first = AddProbe(GameObject::Create("first"), "first");
  GameObject* second = GameObject::Create("second");
  AddProbe(second, "second");
  // The first probe was created earlier and so starts earlier; the second is removed before its
  // turn. It must still get its OnDestroy, though it never started.
  first->onStart = [&](Probe&) { DestroyImmediate(second); };
  engine.Tick(kFrame);
  EXPECT_EQ(log.Count("second.Start"), 0);
  EXPECT_EQ(log.Count("second.OnDestroy"), 1);
  EXPECT_EQ(first->updates, 1);
}

TEST_F(Destruction, AwakeMayDestroyItsOwnObject) {
  GameObject* go = GameObject::Create("shortlived");
  StepLog local;
  struct SelfDestroying : Behaviour {
    void Awake() override { DestroyImmediate(gameObject()); }
  };
  Ref<GameObject> ref(go);
  // With no build open, Awake runs inside AddComponent, so the object is already gone when the
  // call returns. Neither its result nor go may be used afterwards.
  go->AddComponent<SelfDestroying>();
  EXPECT_FALSE(ref);
  engine.Tick(kFrame);
  EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST_F(Destruction, ShuttingTheEngineDownDestroysEverythingOnce) {
  // Declared outside the block so that it outlives the local engine, whose destructor makes the
  // probes log their last steps.
  StepLog outer;
  {
    // The fixture's engine is still alive when the counts are checked, so a count of one shows
    // that the objects belonged to this engine and went with it at the end of the block.
    Engine local;
    GameObject* parent = GameObject::Create("parent");
    parent->AddComponent<Probe>(outer, "p");
    GameObject::Create("child", parent->transform())->AddComponent<Probe>(outer, "c");
    local.Tick(kFrame);
  }
  EXPECT_EQ(outer.Count("p.OnDestroy"), 1);
  EXPECT_EQ(outer.Count("c.OnDestroy"), 1);
  EXPECT_EQ(outer.Count("c.OnDisable"), 1);
}

}  // namespace
}  // namespace engine::test
