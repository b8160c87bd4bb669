// A win's coins flying to the counter: 200 bodies, each shaped by one box, moved and shrunk
// by their Transforms every step for 150 steps above a floor of 1,600 still tiles. Through
// our layer, and built directly in Bullet, where each coin gets its new box, its pairs'
// contacts dropped, its mass spread anew and its bounds refreshed, as a program would do.
#include "bench/physics/RescaleBench.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/GameClock.h"
#include "bench/physics/RawWorld.h"

namespace bench {
namespace {

// The coin count is split by CoinPosition into 20 columns and 10 rows, while the floor squares
// kTilesPerSide, 40 by 40. Both benchmarks read these same constants and the position and scale
// functions below, so a change here keeps the two scenes alike.
constexpr int kCoins = 200;
constexpr int kTilesPerSide = 40;
constexpr int kSteps = 150;
constexpr float kStep = engine::GameClock::kFixedDeltaTime;
const glm::vec3 kCoinSize{0.6f, 0.1f, 0.6f};

// Tiles sit one unit apart, with centres from -20 to 19 on x and z. A centre at y -0.25 and a
// height of 0.5 put their tops at y 0.
glm::vec3 TilePosition(int i) {
  return {static_cast<float>(i % kTilesPerSide) - 20.0f, -0.25f, static_cast<float>(i / kTilesPerSide) - 20.0f};
}
// From a grid just above the floor, all the same way up and across (so never into each
// other), shrinking as they go; the floor's tiles pass under each on the way.
glm::vec3 CoinPosition(int coin, int step) {
  // Coin 27 is column 7, row 1, so it starts at (-4.5, 0.6, -13.5), and at step 150 it has moved
  // by (15, 7.5, 7.5). The spacing of 1.5 is wider than a coin's 0.6, which is why the shared
  // offset never brings two together.
  const glm::vec3 start{static_cast<float>(coin % 20) * 1.5f - 15.0f, 0.6f, static_cast<float>(coin / 20) * 1.5f - 15.0f};
  return start + glm::vec3(0.1f, 0.05f, 0.05f) * static_cast<float>(step);
}
// Linear from 1 at step 0 through 0.525 at step 75 to 0.05 at step 150. It stays above zero over
// the steps used, so no box collapses to a size or inertia of zero.
float CoinScale(int step) { return 1.0f - 0.95f * static_cast<float>(step) / kSteps; }

}  // namespace

void BM_OurLayerRescaled(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto eng = std::make_unique<engine::Engine>();
    for (int i = 0; i < kTilesPerSide * kTilesPerSide; ++i) {
      engine::GameObject* t = engine::GameObject::Create("tile");
      t->transform()->SetPosition(TilePosition(i));
      t->AddComponent<engine::BoxCollider>()->SetSize({0.9f, 0.5f, 0.9f});
    }
    std::vector<engine::Transform*> coins;
    for (int i = 0; i < kCoins; ++i) {
      engine::GameObject* c = engine::GameObject::Create("coin");
      c->transform()->SetPosition(CoinPosition(i, 0));
      c->AddComponent<engine::BoxCollider>()->SetSize(kCoinSize);
      // The raw bodies set no CCD threshold and so get no swept test; asking for Discrete keeps
      // the two sides doing the same kind of collision work.
      c->AddComponent<engine::Rigidbody>()->SetCollisionDetection(engine::Rigidbody::CollisionDetection::Discrete);
      coins.push_back(c->transform());
    }
    eng->GetSubsystem<engine::PhysicsWorld>().SyncChanges();
    // One untimed frame with the coins at step 0, so the cost of first taking in 1,800 colliders
    // stays out of the figure. RawScene's constructor ends with a step for the same reason.
    eng->Tick(kStep);
    state.ResumeTiming();

    // Starts at 1 because step 0 is the pose the coins were created with. The poses are written
    // before the Tick so that this frame's physics has to take them in.
    for (int s = 1; s <= kSteps; ++s) {
      for (int i = 0; i < kCoins; ++i) {
        coins[static_cast<size_t>(i)]->SetPosition(CoinPosition(i, s));
        coins[static_cast<size_t>(i)]->SetLocalScale(glm::vec3(CoinScale(s)));
      }
      eng->Tick(kStep);
    }

    state.PauseTiming();
    eng.reset();
    // Timing has to be running when the loop comes round, since the next iteration begins by
    // pausing it.
    state.ResumeTiming();
  }
}

namespace {

// The bare Bullet scene, with our layer's materials and savings (see PhysicsBench.cpp).
struct RawScene : RawWorld {
  // Bullet takes half extents, so this is the 0.9 by 0.5 by 0.9 tile of the other scene.
  btBoxShape tileShape{btVector3(0.45f, 0.25f, 0.45f)};
  // Owns tiles and coins alike; the world and the coins list hold plain pointers into it. coins
  // and coinShapes run in parallel, entry i of each belonging to coin i.
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btRigidBody*> coins;
  std::vector<std::unique_ptr<btBoxShape>> coinShapes;

  static std::unique_ptr<btBoxShape> CoinShape(float scale) {
    const glm::vec3 half = 0.5f * kCoinSize * scale;
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // The margin is capped at half the smallest half extent, which is y for a coin. At full size
    // that is 0.025, at scale 0.05 it is 0.00125, so the margin never outgrows the thin box.
    box->setMargin(std::min(0.04f, 0.5f * half.y));
    return box;
  }
  RawScene() {
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -9.81f, 0));
    for (int i = 0; i < kTilesPerSide * kTilesPerSide; ++i) {
      auto t = std::make_unique<btCollisionObject>();
      t->setCollisionShape(&tileShape);
      const glm::vec3 p = TilePosition(i);
      t->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      t->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      t->setFriction(0.7745967f);
      t->forceActivationState(ISLAND_SLEEPING);
      // The mask leaves out the static group, so the 1,600 tiles form no pairs among themselves.
      world.addCollisionObject(t.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      objects.push_back(std::move(t));
    }
    for (int i = 0; i < kCoins; ++i) {
      coinShapes.push_back(CoinShape(1.0f));
      btVector3 inertia;
      coinShapes.back()->calculateLocalInertia(1.0f, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, coinShapes.back().get(), inertia);
      info.m_friction = 0.7745967f;
      info.m_linearSleepingThreshold = 0.1f;
      info.m_angularSleepingThreshold = 0.1f;
      // Bullet multiplies angular velocity by (1 - damping) to the power of the step time. Raising
      // to 1 / kStep here cancels that power, leaving a factor of 1 / (1 + 0.05 * kStep) per step.
      info.m_angularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.05f * kStep), 1.0f / kStep);
      auto body = std::make_unique<btRigidBody>(info);
      const glm::vec3 p = CoinPosition(i, 0);
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      world.addRigidBody(body.get());
      coins.push_back(body.get());
      objects.push_back(std::move(body));
    }
    // With zero substeps allowed, Bullet advances by exactly the time given, in one step, with no
    // remainder carried over.
    world.stepSimulation(kStep, 0, kStep);
  }
  ~RawScene() {
    // The world keeps plain pointers, and the objects are freed before it is, so they have to be
    // taken out first.
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  // Puts the coins at the pose and size of the given step; call it before the stepSimulation that
  // should see them.
  void Move(int step) {
    for (int i = 0; i < kCoins; ++i) {
      btRigidBody& body = *coins[static_cast<size_t>(i)];
      auto shape = CoinShape(CoinScale(step));
      body.setCollisionShape(shape.get());
      // The body already points at the new shape when this assignment frees the old one. The other
      // way round, it would hold a freed shape in between.
      coinShapes[static_cast<size_t>(i)] = std::move(shape);
      // Drops the contacts cached for the old size while leaving the overlapping pairs themselves
      // in place.
      broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(), &dispatcher);
      btVector3 inertia;
      body.getCollisionShape()->calculateLocalInertia(1.0f, inertia);
      body.setMassProps(1.0f, inertia);
      body.updateInertiaTensor();
      const glm::vec3 p = CoinPosition(i, step);
      const btTransform pose(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
      body.setWorldTransform(pose);
      body.setInterpolationWorldTransform(pose);
      // Setting a transform does not wake a body in Bullet, so a coin that had fallen asleep would
      // be skipped by the step.
      body.activate(true);
      // Comes last because the bounds follow from both the new shape and the new pose.
      world.updateSingleAabb(&body);
    }
  }
};

}  // namespace

void BM_RawBulletRescaled(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<RawScene>();
    state.ResumeTiming();
    for (int s = 1; s <= kSteps; ++s) {
      scene->Move(s);
      scene->world.stepSimulation(kStep, 0, kStep);
    }
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}

}  // namespace bench
