// Rigid bodies: force modes, spin from an off-centre impulse, drag, freezing, and how bodies
// and Transforms follow each other.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/math/Rotation.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The angle a rotation turns by, whichever sign its quaternion has.
float TurnOf(glm::quat q) { return 2.0f * std::acos(std::min(1.0f, std::abs(q.w))); }

using BodyTest = PhysicsTest;

TEST_F(BodyTest, EachForceModeChangesTheVelocityByItsRule) {
  constexpr float dt = GameClock::kFixedDeltaTime;
  struct Case {
    const char* name;
    ForceMode mode;
    float mass;
    glm::vec3 push;
    glm::vec3 atOnce;     // velocity right after the call
    glm::vec3 afterStep;  // after one step without gravity or drag
  };
  const Case cases[] = {
      {"impulse: J / mass", ForceMode::Impulse, 2.0f, {3, 0, -6}, {1.5f, 0, -3}, {1.5f, 0, -3}},
      {"impulse on a heavy body", ForceMode::Impulse, 8.0f, {4, 2, 0}, {0.5f, 0.25f, 0}, {0.5f, 0.25f, 0}},
      {"velocity change ignores mass", ForceMode::VelocityChange, 2.0f, {3, 0, -6}, {3, 0, -6}, {3, 0, -6}},
      {"force: F / mass over the step", ForceMode::Force, 2.0f, {10, 0, 0}, {0, 0, 0}, {10 / 2.0f * dt, 0, 0}},
      {"acceleration ignores mass", ForceMode::Acceleration, 2.0f, {10, 0, 0}, {0, 0, 0}, {10 * dt, 0, 0}},
  };
  for (const Case& c : cases) {
    GameObject* go = Box(c.name, {0, 0, 0});
    Rigidbody* rb = Body(go, false, c.mass);
    rb->SetDrag(0.0f);
    rb->SetVelocity({4, 1, -2});
    // As a group is thrown: stop it, then push.
    rb->SetVelocity({0, 0, 0});
    rb->AddForce(c.push, c.mode);
    ExpectNear(rb->velocity(), c.atOnce, 1e-5f, c.name);
    Steps(1);
    ExpectNear(rb->velocity(), c.afterStep, 1e-4f, c.name);
    ExpectNear(go->transform()->position(), c.afterStep * dt, 1e-4f, c.name);
    DestroyImmediate(go);
  }
}

TEST_F(BodyTest, AnImpulseBelowTheCentreMakesACoinSpinAsItJumps) {
  GameObject* coin = Box("coin", {0, 2, 0}, {1.0f, 0.1f, 1.0f});
  Rigidbody* rb = Body(coin, false, 1.0f);
  const glm::vec3 impulse(1, 6, 0);
  rb->AddForceAtPosition(impulse, coin->transform()->position() + glm::vec3(0, -1, 0), ForceMode::Impulse);
  ExpectNear(rb->velocity(), impulse, 1e-5f, "linear part");
  // Arm (0,-1,0) × (1,6,0) = (0,0,1): a spin about +Z only.
  const glm::vec3 w = rb->angularVelocity();
  EXPECT_GT(w.z, 0.1f);
  EXPECT_NEAR(w.x, 0.0f, 1e-5f);
  EXPECT_NEAR(w.y, 0.0f, 1e-5f);
  Steps(5);
  EXPECT_GT(TurnOf(coin->transform()->rotation()), 0.01f) << "the Transform turns with the body";
}

TEST_F(BodyTest, DragSlowsACoastingBodyByItsPerStepRule) {
  constexpr float dt = GameClock::kFixedDeltaTime;
  for (float drag : {0.0f, 0.5f, 2.0f}) {
    GameObject* go = Box("coaster", {0, 0, 0});
    Rigidbody* rb = Body(go);
    rb->SetDrag(drag);
    rb->SetVelocity({10, 0, 0});
    Steps(50);
    const float expected = 10.0f * std::pow(1.0f / (1.0f + drag * dt), 50.0f);
    EXPECT_NEAR(rb->velocity().x, expected, 0.01f * 10.0f) << "drag " << drag;
    DestroyImmediate(go);
  }
}

TEST_F(BodyTest, FrozenAxesHoldUnderGravityAndContacts) {
  struct Case {
    const char* name;
    int constraints;
    bool holdY, holdZ, holdRotation;
  };
  const Case cases[] = {
      {"free (the scene does push every way)", RigidbodyConstraintsNone, false, false, false},
      {"Y and rotation frozen, as swipe steering does", FreezePositionY | FreezeRotation, true, false, true},
      {"Y and Z and rotation frozen", FreezePositionY | FreezePositionZ | FreezeRotation, true, true, true},
  };
  for (const Case& c : cases) {
    // A tilted, turned static block in the way of a box sliding along X.
    GameObject* block = Box("block", {0, 0.3f, 0.3f});
    block->transform()->SetEulerAngles({0, 40, 30});
    GameObject* mover = Box("mover", {-3, 0.5f, 0});
    Rigidbody* rb = Body(mover, true);
    rb->SetConstraints(c.constraints);
    ContactLog* log = Log(mover);
    rb->SetVelocity({6, 0, 0});
    float maxDy = 0, maxDz = 0, maxTurn = 0;
    for (int i = 0; i < 60; ++i) {
      Steps(1);
      const glm::vec3 p = mover->transform()->position();
      maxDy = std::max(maxDy, std::abs(p.y - 0.5f));
      maxDz = std::max(maxDz, std::abs(p.z));
      maxTurn = std::max(maxTurn, TurnOf(mover->transform()->rotation()));
    }
    ASSERT_FALSE(log->collisions.empty()) << c.name << ": the mover must reach the block";
    if (c.holdY) {
      EXPECT_LT(maxDy, 1e-4f) << c.name;
    }
    if (c.holdZ) {
      EXPECT_LT(maxDz, 1e-4f) << c.name;
    }
    if (c.holdRotation) {
      EXPECT_LT(maxTurn, 1e-4f) << c.name;
    }
    if (!c.holdY && !c.holdZ && !c.holdRotation) {
      EXPECT_GT(maxDy + maxDz + maxTurn, 0.05f) << "the unfrozen box must be pushed off its line";
    }
    DestroyImmediate(block);
    DestroyImmediate(mover);
  }
}

TEST_F(BodyTest, DynamicBodiesWriteTheirPoseAndKinematicOnesFollowTheirTransform) {
  // A falling body: its Transform follows the simulation.
  GameObject* faller = Box("faller", {0, 10, 0});
  Rigidbody* rb = Body(faller, true);
  Steps(25);
  const float fallen = 10.0f - faller->transform()->position().y;
  const float t = 25 * GameClock::kFixedDeltaTime;
  EXPECT_NEAR(fallen, 0.5f * 9.81f * t * t, 0.1f);
  ExpectNear(rb->position(), faller->transform()->position(), 1e-5f, "body and Transform agree");

  // Moving a dynamic body's Transform teleports the body.
  faller->transform()->SetPosition({5, 20, 5});
  Steps(1);
  ExpectNear(rb->position(), {5, 20, 5}, 0.2f, "teleported");

  // A kinematic pusher moved by its Transform shoves a dynamic box and is not shoved back.
  GameObject* pusher = Box("pusher", {-2, 0, 0});
  Rigidbody* kin = Body(pusher);
  kin->SetIsKinematic(true);
  GameObject* pushed = Box("pushed", {0, 0, 0});
  Body(pushed);
  for (int i = 0; i < 40; ++i) {
    pusher->transform()->SetPosition({-2.0f + 0.05f * static_cast<float>(i + 1), 0, 0});
    Steps(1);
  }
  EXPECT_NEAR(pusher->transform()->position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(kin->position().x, 0.0f, 1e-5f);
  EXPECT_GT(pushed->transform()->position().x, 0.9f) << "pushed ahead of the pusher";
  // Its velocity is its last step's move; left where it is, zero, however long it stays and
  // whatever is set on it meanwhile.
  ExpectNear(kin->velocity(), {2.5f, 0, 0}, 1e-3f, "gliding");
  Steps(1);
  ExpectNear(kin->velocity(), {0, 0, 0}, 0.0f, "parked");
  Steps(5);
  kin->SetVelocity({3, 0, 0});
  Steps(1);
  ExpectNear(kin->velocity(), {0, 0, 0}, 0.0f, "still parked");
  pusher->transform()->SetPosition({0.1f, 0, 0});
  Steps(1);
  ExpectNear(kin->velocity(), {5, 0, 0}, 1e-3f, "moving again");
}

TEST_F(BodyTest, SettingPoseAndVelocityActsAtOnceAndRespectsFrozenAxes) {
  GameObject* go = Box("body", {0, 0, 0});
  Rigidbody* rb = Body(go);
  Steps(1);
  rb->SetConstraints(FreezePositionY);
  rb->SetVelocity({1, 5, 2});
  ExpectNear(rb->velocity(), {1, 0, 2}, 1e-6f, "frozen Y stays 0");
  const glm::quat turned = EulerToQuat({0, 90, 0});
  rb->SetRotation(turned);
  rb->SetPosition({3, 1, 0});
  EXPECT_GT(std::abs(glm::dot(go->transform()->rotation(), turned)), 0.9999f);
  ExpectNear(go->transform()->position(), {3, 1, 0}, 1e-5f, "Transform set with the body");
  Steps(1);
  ExpectNear(rb->position(), glm::vec3(3, 1, 0) + glm::vec3(1, 0, 2) * GameClock::kFixedDeltaTime, 1e-4f,
             "moved on from the new place");
}

TEST_F(BodyTest, NothingMovesAtTimeScaleZero) {
  GameObject* go = Box("body", {0, 5, 0});
  Rigidbody* rb = Body(go, true);
  rb->SetVelocity({1, 0, 0});
  engine.clock().SetTimeScale(0.0f);
  Steps(10);
  EXPECT_EQ(world.stepCount(), 0);
  ExpectNear(go->transform()->position(), {0, 5, 0}, 0.0f, "still");
  engine.clock().SetTimeScale(1.0f);
  Steps(1);
  EXPECT_EQ(world.stepCount(), 1);
  EXPECT_GT(go->transform()->position().x, 0.0f);
}

TEST_F(BodyTest, ABodyOnAStaticFloorComesToRestOnIt) {
  // With a few bodies in the world or many (waking tests each body, or walks the
  // broadphase): what lies on the floor taken away wakes and falls, what lies elsewhere
  // sleeps on.
  for (const int others : {1, 30}) {
    SCOPED_TRACE(others);
    GameObject* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* box = Box("box", {0, 3, 0});
    Rigidbody* rb = Body(box, true);
    std::vector<GameObject*> elsewhere;
    std::vector<Rigidbody*> sleepers;
    for (int i = 0; i < others; ++i) {
      const float x = 40.0f + 3.0f * static_cast<float>(i);
      elsewhere.push_back(Box("pad", {x, -0.5f, 0}, {2, 1, 2}));
      elsewhere.push_back(Box("sleeper", {x, 1, 0}));
      sleepers.push_back(Body(elsewhere.back(), true));
    }
    Steps(250);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
    EXPECT_TRUE(rb->IsSleeping());
    // Taking the floor away wakes it, and it falls.
    DestroyImmediate(floor);
    Steps(10);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(box->transform()->position().y, 0.3f);
    for (Rigidbody* s : sleepers) EXPECT_TRUE(s->IsSleeping());
    DestroyImmediate(box);
    for (GameObject* go : elsewhere) DestroyImmediate(go);
  }
}

TEST_F(BodyTest, ABodyShapedByItsOneColliderTakesANewSizeAtOnce) {
  // A "coin" asleep on the floor with a rider asleep on top of it shrinks to half its size,
  // by its Transform's scale or by its collider's size: both settle on what is left. Centred,
  // the collider is the body's whole shape; off centre, the body holds it in a compound.
  struct Case {
    const char* name;
    glm::vec3 center;
    bool bySize;  // the collider's size halved, not the Transform's scale
  };
  const Case cases[] = {
      {"centred, scaled", {0, 0, 0}, false},
      {"centred, resized", {0, 0, 0}, true},
      {"off centre, scaled", {0.2f, 0, 0}, false},
  };
  Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* coin = Box("coin", {-c.center.x, 0.5f, 0});
    auto* box = coin->GetComponent<BoxCollider>();
    box->SetCenter(c.center);
    Rigidbody* coinBody = Body(coin, true);
    GameObject* rider = Box("rider", {0, 1.5f, 0});
    Rigidbody* riderBody = Body(rider, true);
    Steps(250);
    ASSERT_TRUE(coinBody->IsSleeping());
    ASSERT_TRUE(riderBody->IsSleeping());
    auto at = [](glm::vec3 p) { return Physics::OverlapSphere(p, 0.05f).size(); };
    const glm::vec3 middle = coin->transform()->TransformPoint(c.center);
    ASSERT_EQ(at(middle + glm::vec3(0, 0.4f, 0)), 1u);

    if (c.bySize) {
      box->SetSize(glm::vec3(0.5f));
    } else {
      coin->transform()->SetLocalScale(glm::vec3(0.5f));
    }
    EXPECT_EQ(at(middle + glm::vec3(0, 0.4f, 0)), 0u) << "queries see the new size at once";
    EXPECT_EQ(at(middle + glm::vec3(0, 0.2f, 0)), 1u);
    Steps(100);
    EXPECT_FALSE(riderBody->IsSleeping() && rider->transform()->position().y > 1.4f) << "the rider was woken";
    EXPECT_NEAR(coin->transform()->TransformPoint(c.center).y, 0.25f, 0.03f) << "the coin lies on the floor";
    EXPECT_NEAR(rider->transform()->position().y, 1.0f, 0.05f) << "the rider lies on the coin";
    DestroyImmediate(rider);
    DestroyImmediate(coin);
  }
}

// A body whose colliders are all off still moves (by the step, by its Transform) but meets
// nothing; once one is back on, it meets what is where the body is then.
TEST_F(BodyTest, ABodyWithoutCollidersMovesThroughAllAndMeetsWhatIsThereOnceOneIsBack) {
  Box("wall", {10, 0, 0}, {1, 3, 3});
  GameObject* mover = Box("mover", {0, 0, 0});
  auto* box = mover->GetComponent<BoxCollider>();
  Rigidbody* body = Body(mover);
  ContactLog* log = Log(mover);
  Steps(2);
  box->SetEnabled(false);
  body->SetVelocity({6, 0, 0});
  Steps(150);  // two and a half seconds: through the wall and well past it
  EXPECT_GT(mover->transform()->position().x, 12.0f);
  EXPECT_TRUE(log->collisions.empty());
  body->SetVelocity(glm::vec3(0.0f));
  mover->transform()->SetPosition({30, 0, 0});
  Steps(5);
  mover->transform()->SetPosition({10.8f, 0, 0});  // half inside the wall
  box->SetEnabled(true);
  Steps(3);
  ASSERT_EQ(log->collisions.size(), 1u);
  EXPECT_EQ(log->collisions[0], "wall");
}

}  // namespace
}  // namespace engine::test
