// Contacts: who hears a contact that begins, that it is heard once, layers, handlers that
// change the world mid-step, and small fast bodies that must not jump over a trigger.
#include <algorithm>
#include <cmath>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using Names = std::vector<std::string>;
using ContactTest = PhysicsTest;

TEST_F(ContactTest, AGroupBodyHearsItsContactsIncludingThoseOfACapturedBox) {
  // A group: one body, two child boxes side by side, gliding along +X without gravity into
  // a wide box that both children reach in the same step.
  GameObject* group = GameObject::Create("group");
  GameObject* t0 = Box("t0", {0, 0, 0}, glm::vec3(1), group->transform());
  GameObject* t1 = Box("t1", {0, 0, 1}, glm::vec3(1), group->transform());
  Rigidbody* rb = Body(group);
  ContactLog* groupLog = Log(group);
  ContactLog* childLog = Log(t1);
  GameObject* loose = Box("loose", {2, 0, 0.5f}, {1, 1, 3});
  ContactLog* looseLog = Log(loose);
  GameObject* other = Box("other", {2.3f, 0, 4});
  ContactLog* otherLog = Log(other);
  auto* looseCollider = loose->GetComponent<BoxCollider>();

  groupLog->onCollision = [&](const Collision& c) {
    if (c.gameObject() != loose) return;
    // Capture: the touched box joins the group's compound, which then turns towards +Z.
    loose->transform()->SetParent(group->transform(), true);
    rb->SetVelocity({0, 0, 2});
  };
  rb->SetVelocity({2, 0, 0});
  Steps(120);

  EXPECT_EQ(groupLog->collisions, (Names{"loose", "other"})) << "one contact per pair of bodies";
  EXPECT_TRUE(childLog->collisions.empty()) << "contacts go to the body's object, not the child's";
  EXPECT_EQ(looseLog->collisions, (Names{"group"})) << "once static, then part of the group";
  ASSERT_EQ(otherLog->collisions, (Names{"group"}));

  ASSERT_EQ(groupLog->details.size(), 2u);
  EXPECT_EQ(groupLog->details[0].collider(), looseCollider);
  EXPECT_EQ(groupLog->details[0].rigidbody(), nullptr) << "a static box has no body";
  const Collision& second = groupLog->details[1];
  EXPECT_EQ(second.collider(), other->GetComponent<BoxCollider>());
  ASSERT_GT(second.contactCount(), 0);
  for (const ContactPoint& p : second.contacts()) {
    EXPECT_EQ(p.thisCollider.get(), looseCollider) << "the captured box is the one touching";
    EXPECT_LT(p.normal.z, -0.9f) << "pointing from the other box back at the group";
  }
  const Collision& seenByOther = otherLog->details[0];
  EXPECT_EQ(seenByOther.rigidbody(), rb);
  EXPECT_EQ(seenByOther.collider(), looseCollider);
  EXPECT_GT(seenByOther.GetContact(0).normal.z, 0.9f);
  EXPECT_NE(t0->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(looseCollider->attachedRigidbody(), rb);
}

TEST_F(ContactTest, ALargeGroupTakesInLosesAndRefilesChildrenWhileItMoves) {
  // Ten boxes in a row along Z: big enough for the group's shape to be edited in place.
  GameObject* group = GameObject::Create("group");
  group->SetLayer(3);
  std::vector<GameObject*> row;
  for (int i = 0; i < 10; ++i) {
    row.push_back(Box("t" + std::to_string(i), {0, 0, static_cast<float>(i)}, glm::vec3(1), group->transform()));
    row.back()->SetLayer(3);
  }
  Rigidbody* rb = Body(group);
  ContactLog* log = Log(group);
  GameObject* wall = Box("wall", {4, 0, 5}, {1, 2, 30});
  wall->SetLayer(5);
  GameObject* loose = Box("loose", {0, 0, 10.2f});  // just clear of the row
  loose->SetLayer(3);
  Steps(1);

  const auto hitBelow = [](glm::vec3 at) -> Collider* {
    RaycastHit hit;
    return Physics::Raycast(at + glm::vec3(0, 5, 0), {0, -1, 0}, hit, 10.0f) ? hit.collider.get() : nullptr;
  };
  // Joining: the captured box moves with the group from the next step on.
  loose->transform()->SetParent(group->transform(), true);
  rb->SetVelocity({0, 0, -2});
  Steps(25);
  const glm::vec3 moved = loose->transform()->position();
  EXPECT_NEAR(moved.z, 9.2f, 0.05f);
  EXPECT_EQ(hitBelow(moved), loose->GetComponent<BoxCollider>());
  EXPECT_EQ(loose->GetComponent<BoxCollider>()->attachedRigidbody(), rb);

  // Leaving: a disabled child is gone from the shape at once.
  loose->GetComponent<BoxCollider>()->SetEnabled(false);
  rb->SetVelocity({0, 0, 0});
  Steps(1);
  EXPECT_EQ(hitBelow(loose->transform()->position()), nullptr);

  // The wall stops the group while its layers meet...
  rb->SetVelocity({3, 0, 0});
  Steps(60);
  EXPECT_EQ(log->collisions, (Names{"wall"}));
  EXPECT_LT(group->transform()->position().x, 3.0f);

  // ...and no longer once every child sits on a layer the wall ignores.
  Physics::IgnoreLayerCollision(4, 5, true);
  for (GameObject* t : row) t->SetLayer(4);
  rb->SetVelocity({3, 0, 0});
  Steps(120);
  EXPECT_GT(group->transform()->position().x, 6.0f);
  EXPECT_EQ(log->collisions, (Names{"wall"}));
  Physics::IgnoreLayerCollision(4, 5, false);
}

TEST_F(ContactTest, ContactsBeginOnceUntilThePairSeparatesAndTouchesAgain) {
  GameObject* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* zone = Box("zone", {0, 0.5f, 0}, {3, 3, 3}, nullptr, true);
  GameObject* box = Box("box", {0, 2, 0});
  Rigidbody* rb = Body(box, true);
  ContactLog* boxLog = Log(box);
  ContactLog* floorLog = Log(floor);
  ContactLog* zoneLog = Log(zone);

  Steps(200);  // falls, lands, settles and falls asleep
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(boxLog->collisions, (Names{"floor"}));
  EXPECT_EQ(floorLog->collisions, (Names{"box"}));
  EXPECT_EQ(boxLog->triggers, (Names{"zone"}));
  EXPECT_EQ(zoneLog->triggers, (Names{"box"}));

  // Lifted clear of both and dropped again: each pair begins a second time.
  rb->SetPosition({0, 6, 0});
  Steps(5);
  EXPECT_EQ(boxLog->collisions.size(), 1u);
  Steps(150);
  EXPECT_EQ(boxLog->collisions, (Names{"floor", "floor"}));
  EXPECT_EQ(boxLog->triggers, (Names{"zone", "zone"}));
  EXPECT_EQ(zoneLog->triggers, (Names{"box", "box"}));
}

TEST_F(ContactTest, TriggersMeetOnlyTheLayersTheMatrixLets) {
  constexpr int kTeamA = 8, kTeamB = 9;
  Physics::IgnoreLayerCollision(kTeamA, kTeamB);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kTeamB, kTeamA)) << "symmetric";
  GameObject* targetA = Box("targetA", {2, 0, 0});
  targetA->SetLayer(kTeamA);
  GameObject* targetB = Box("targetB", {4, 0, 0});
  targetB->SetLayer(kTeamB);
  Box("wall", {6, 0, 0});  // layer 0 meets everything
  ContactLog* logA = Log(targetA);
  ContactLog* logB = Log(targetB);

  GameObject* bullet = Ball("bullet", {0, 0, 0}, 0.1f, true);
  bullet->SetLayer(kTeamA);
  Rigidbody* rb = Body(bullet);
  ContactLog* bulletLog = Log(bullet);
  rb->SetVelocity({10, 0, 0});
  Steps(80);
  EXPECT_EQ(bulletLog->triggers, (Names{"targetA", "wall"}));
  EXPECT_EQ(logA->triggers, (Names{"bullet"}));
  EXPECT_TRUE(logB->triggers.empty());
  EXPECT_TRUE(bulletLog->collisions.empty()) << "a trigger pushes nothing and is not pushed";

  // A bullet already inside team B's target meets it once it moves onto team B's layer.
  GameObject* resting = Ball("resting", {4, 0, 0}, 0.1f, true);
  resting->SetLayer(kTeamA);
  Body(resting);
  ContactLog* restingLog = Log(resting);
  Steps(3);
  EXPECT_TRUE(restingLog->triggers.empty());
  resting->SetLayer(kTeamB);
  Steps(1);
  EXPECT_EQ(restingLog->triggers, (Names{"targetB"}));

  // And restoring the pair lets the first bullet's layer meet team B again.
  Physics::IgnoreLayerCollision(kTeamA, kTeamB, false);
  rb->SetPosition({3, 0, 0});
  Steps(20);
  EXPECT_EQ(logB->triggers, (Names{"resting", "bullet"}));
}

TEST_F(ContactTest, AHandlerMayDestroyTheOtherObjectWhileContactsAreDelivered) {
  // Two bodies reach a static box in the same step; the first to hear it destroys it.
  GameObject* left = Box("left", {-2, 0, 0});
  GameObject* right = Box("right", {2, 0, 0});
  GameObject* middle = Box("middle", {0, 0, 0});
  Rigidbody* rl = Body(left);
  Rigidbody* rr = Body(right);
  ContactLog* leftLog = Log(left);
  ContactLog* rightLog = Log(right);
  auto destroyMiddle = [&](const Collision& c) {
    if (c.gameObject() != middle) return;
    DestroyImmediate(middle);
    rl->SetVelocity({2, 0, 0});
    rr->SetVelocity({-2, 0, 0});
  };
  leftLog->onCollision = destroyMiddle;
  rightLog->onCollision = destroyMiddle;
  rl->SetVelocity({2, 0, 0});
  rr->SetVelocity({-2, 0, 0});
  for (int i = 0; i < 60 && leftLog->collisions.empty() && rightLog->collisions.empty(); ++i) Steps(1);

  EXPECT_EQ(engine.scene().Find("middle"), nullptr);
  Names heard = leftLog->collisions;
  heard.insert(heard.end(), rightLog->collisions.begin(), rightLog->collisions.end());
  EXPECT_EQ(heard, (Names{"middle"})) << "the second delivery went with the box";
  // The steps go on: with the box gone, the two bodies meet each other.
  Steps(40);
  EXPECT_EQ(std::count(leftLog->collisions.begin(), leftLog->collisions.end(), std::string("right")), 1);
  EXPECT_EQ(std::count(rightLog->collisions.begin(), rightLog->collisions.end(), std::string("left")), 1);
}

TEST_F(ContactTest, AHandlerThatDestroysTheOtherSideSilencesIt) {
  // Each side destroys the other when it hears the contact: the first one to hear wins and
  // the other never hears it.
  GameObject* mover = Box("mover", {-2, 0, 0});
  Rigidbody* rb = Body(mover);
  GameObject* wall = Box("wall", {0, 0, 0});
  int heard = 0;
  auto destroyOther = [&](const Collision& c) {
    ++heard;
    ASSERT_NE(c.gameObject(), nullptr);
    ASSERT_NE(c.collider(), nullptr);
    DestroyImmediate(c.gameObject());
  };
  Log(mover)->onCollision = destroyOther;
  Log(wall)->onCollision = destroyOther;
  rb->SetVelocity({2, 0, 0});
  Steps(40);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ((engine.scene().Find("mover") != nullptr) + (engine.scene().Find("wall") != nullptr), 1);
}

TEST_F(ContactTest, ChangesMadeInAHandlerTakeEffectBeforeTheNextStep) {
  GameObject* ball = Ball("ball", {-3, 0, 0}, 0.25f);
  Rigidbody* rb = Body(ball);
  ContactLog* log = Log(ball);
  GameObject* wall = Box("wall", {0, 0, 0});
  GameObject* holder = GameObject::Create("holder");
  log->onCollision = [&](const Collision& c) {
    if (c.gameObject() != wall) return;
    // Switch the wall off, put a new box further on, re-parent the ball under a holder.
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    Box("late", {3, 0, 0});
    ball->transform()->SetParent(holder->transform(), true);
    rb->SetVelocity({4, 0, 0});
  };
  rb->SetVelocity({4, 0, 0});
  Steps(150);
  EXPECT_EQ(log->collisions, (Names{"wall", "late"}));
  EXPECT_GT(ball->transform()->position().x, 1.5f) << "passed where the disabled wall stands";
  EXPECT_LT(ball->transform()->position().x, 2.8f) << "stopped by the new box";
}

TEST_F(ContactTest, ASmallFastBodyDoesNotJumpOverAThinTarget) {
  // A 0.2-unit ball at 40 units/s moves 0.8 per step; its samples straddle the 0.5-unit
  // target (-0.4 and +0.4), so only a swept test sees the crossing.
  struct Case {
    const char* name;
    bool ballIsTrigger;
    bool targetIsTrigger;
  };
  const Case cases[] = {
      {"trigger ball, solid target", true, false},
      {"solid ball, trigger target", false, true},
      {"trigger ball, trigger target", true, true},
      {"solid ball, solid target", false, false},
  };
  for (const Case& c : cases) {
    GameObject* target = Box("target", {0, 0, 0}, glm::vec3(0.5f), nullptr, c.targetIsTrigger);
    ContactLog* targetLog = Log(target);
    GameObject* ball = Ball("ball", {-5.2f, 0, 0}, 0.1f, c.ballIsTrigger);
    Rigidbody* rb = Body(ball);
    ContactLog* ballLog = Log(ball);
    rb->SetVelocity({40, 0, 0});
    Steps(6);
    EXPECT_NEAR(ball->transform()->position().x, -0.4f, 1e-3f) << c.name << ": the last sample before";
    Steps(10);
    if (c.ballIsTrigger || c.targetIsTrigger) {
      EXPECT_EQ(ballLog->triggers, (Names{"target"})) << c.name;
      EXPECT_EQ(targetLog->triggers, (Names{"ball"})) << c.name;
      EXPECT_GT(ball->transform()->position().x, 5.0f) << c.name << ": a trigger does not stop it";
    } else {
      EXPECT_EQ(ballLog->collisions, (Names{"target"})) << c.name;
      EXPECT_LT(ball->transform()->position().x, 0.0f) << c.name << ": stopped in front of the target";
    }
    DestroyImmediate(ball);
    DestroyImmediate(target);
  }
}


TEST_F(ContactTest, OnlyAContinuousBodyIsStoppedByATargetItsStepsJumpOver) {
  // The crossing of the case above, solid on solid, with the body's detection chosen after
  // it has joined the world (and changed back), as a piece may be set up after creation.
  using Mode = Rigidbody::CollisionDetection;
  struct Case {
    const char* name;
    std::vector<Mode> settings;  // applied in order, one step apart
    bool stopped;
  };
  const Case cases[] = {
      {"continuous by default", {}, true},
      {"discrete", {Mode::Discrete}, false},
      {"discrete, then continuous again", {Mode::Discrete, Mode::Continuous}, true},
  };
  for (const Case& c : cases) {
    GameObject* target = Box("target", {0, 0, 0}, glm::vec3(0.5f));
    GameObject* ball = Ball("ball", {-5.2f - 0.8f * static_cast<float>(c.settings.size()), 0, 0}, 0.1f);
    Rigidbody* rb = Body(ball);
    ContactLog* ballLog = Log(ball);
    rb->SetVelocity({40, 0, 0});
    for (Mode m : c.settings) {
      rb->SetCollisionDetection(m);
      Steps(1);
    }
    EXPECT_EQ(rb->collisionDetection(), c.settings.empty() ? Mode::Continuous : c.settings.back()) << c.name;
    Steps(6);
    EXPECT_NEAR(ball->transform()->position().x, -0.4f, 1e-3f) << c.name << ": the last sample before";
    Steps(10);
    if (c.stopped) {
      EXPECT_EQ(ballLog->collisions, (Names{"target"})) << c.name;
      EXPECT_LT(ball->transform()->position().x, 0.0f) << c.name;
    } else {
      EXPECT_TRUE(ballLog->collisions.empty()) << c.name;
      EXPECT_GT(ball->transform()->position().x, 5.0f) << c.name << ": through, unseen";
    }
    DestroyImmediate(ball);
    DestroyImmediate(target);
  }
}

TEST_F(ContactTest, AFastBodySweepsOnlyThroughTheTriggersInItsPath) {
  // A group of two 0.2-unit balls (z = 0 and z = 3) at 40 units/s straddles thin targets at
  // x = 0 between two samples; each case lays out other triggers than the one crossed.
  constexpr int kIgnoredLayer = 3;
  struct Target {
    const char* name;
    glm::vec3 at;
    bool trigger = true;
    bool ignoredLayer = false;
    bool enabled = true;
    bool switchedBackOn = false;  // off for a step, then on again before the crossing
    bool relayered = false;       // moved to the other layer before the crossing
  };
  struct Case {
    const char* name;
    std::vector<Target> targets;
    Names expected;
    bool triggerBalls = false;  // the group's own colliders are triggers: solids count too
  };
  const std::vector<Case> cases = {
      {"no trigger anywhere", {{"wall", {0, 0, 20}, false}}, {}},
      {"the path of the second ball", {{"gate", {0, 0, 3}}, {"aside", {0, 0, 10}}}, {"gate"}},
      {"a layer the balls ignore", {{"ignored", {0, 0, 0}, true, true}, {"gate", {0, 0, 3}}}, {"gate"}},
      {"a disabled trigger", {{"off", {0, 0, 0}, true, false, false}}, {}},
      {"a trigger switched off and on", {{"again", {0, 0, 0}, true, false, true, true}}, {"again"}},
      {"both paths", {{"first", {0, 0, 0}}, {"second", {0, 0, 3}}}, {"first", "second"}},
      {"a trigger moved onto the balls' layer",
       {{"joined", {0, 0, 0}, true, true, true, false, true}, {"left", {0, 0, 3}, true, false, true, false, true}},
       {"joined"}},
      {"the group's triggers through solids", {{"wall", {0, 0, 0}, false}, {"post", {0, 0, 3}, false, true}}, {"wall"},
       true},
      {"the group's triggers and no one else's collider they meet", {{"post", {0, 0, 3}, false, true}}, {}, true},
  };
  Physics::IgnoreLayerCollision(0, kIgnoredLayer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<GameObject*> made;
    std::vector<BoxCollider*> toSwitch;
    for (const Target& t : c.targets) {
      GameObject* go = Box(t.name, t.at, glm::vec3(0.5f), nullptr, t.trigger);
      if (t.ignoredLayer) go->SetLayer(kIgnoredLayer);
      go->GetComponent<BoxCollider>()->SetEnabled(t.enabled && !t.switchedBackOn);
      if (t.switchedBackOn) toSwitch.push_back(go->GetComponent<BoxCollider>());
      made.push_back(go);
    }
    GameObject* group = GameObject::Create("group");
    group->transform()->SetPosition({-5.2f, 0, 0});
    for (float z : {0.0f, 3.0f}) {
      GameObject* ball = GameObject::Create("ball", group->transform());
      ball->transform()->SetLocalPosition({0, 0, z});
      auto* sphere = ball->AddComponent<SphereCollider>();
      sphere->SetRadius(0.1f);
      sphere->SetIsTrigger(c.triggerBalls);
    }
    Rigidbody* rb = Body(group);
    ContactLog* log = Log(group);
    Steps(1);
    for (BoxCollider* box : toSwitch) box->SetEnabled(true);
    for (size_t i = 0; i < c.targets.size(); ++i) {
      if (c.targets[i].relayered) made[i]->SetLayer(c.targets[i].ignoredLayer ? 0 : kIgnoredLayer);
    }
    rb->SetVelocity({40, 0, 0});
    Steps(15);
    Names seen = log->triggers;
    std::sort(seen.begin(), seen.end());
    Names expected = c.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    EXPECT_GT(group->transform()->position().x, 5.0f) << "a trigger does not stop it";
    DestroyImmediate(group);
    for (GameObject* go : made) DestroyImmediate(go);
  }
}

}  // namespace
}  // namespace engine::test
