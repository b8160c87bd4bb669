// 1,000 boxes falling onto a floor and coming to rest among 200 triggers, 600 fixed steps:
// through our layer (engine frames, Transforms written back, contacts tracked) and built
// directly in Bullet with the same bodies and settings. Beside them, the rescaled coins of
// RescaleBench.cpp.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/GameClock.h"
#include "bench/physics/RawWorld.h"
#include "bench/physics/RescaleBench.h"
#include "bench/support/TimesReporter.h"

namespace {

constexpr int kBoxes = 1000;
constexpr int kTriggers = 200;
constexpr int kSteps = 600;
constexpr float kBoxSize = 0.5f;
constexpr float kStep = engine::GameClock::kFixedDeltaTime;

// The same layout for both: boxes on a 40 × 25 grid dropped from four heights, triggers
// on a coarser grid lying on the floor where some of the boxes land.
glm::vec3 BoxPosition(int i) {
  return {static_cast<float>(i % 40) - 20.0f, 1.0f + 0.5f * static_cast<float>(i % 4),
          static_cast<float>(i / 40) - 12.5f};
}
glm::vec3 TriggerPosition(int i) {
  return {static_cast<float>(i % 20) * 2.0f - 20.0f + 0.5f, 0.5f, static_cast<float>(i / 20) * 2.5f - 12.5f};
}

struct Counter : engine::Behaviour {
  int triggers = 0;
  void OnTriggerEnter(engine::Collider&) override { ++triggers; }
};

void BM_OurLayer(benchmark::State& state) {
  int contacts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto eng = std::make_unique<engine::Engine>();
    engine::GameObject* floor = engine::GameObject::Create("floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
    std::vector<Counter*> counters;
    for (int i = 0; i < kTriggers; ++i) {
      engine::GameObject* t = engine::GameObject::Create("trigger");
      t->transform()->SetPosition(TriggerPosition(i));
      auto* box = t->AddComponent<engine::BoxCollider>();
      box->SetIsTrigger(true);
      counters.push_back(t->AddComponent<Counter>());
    }
    for (int i = 0; i < kBoxes; ++i) {
      engine::GameObject* b = engine::GameObject::Create("box");
      b->transform()->SetPosition(BoxPosition(i));
      b->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(kBoxSize));
      b->AddComponent<engine::Rigidbody>();
    }
    eng->GetSubsystem<engine::PhysicsWorld>().SyncChanges();
    state.ResumeTiming();

    for (int s = 0; s < kSteps; ++s) eng->Tick(kStep);

    state.PauseTiming();
    contacts = 0;
    for (Counter* c : counters) contacts += c->triggers;
    eng.reset();
    state.ResumeTiming();
  }
  state.counters["trigger_enters"] = contacts;
}

// The bare Bullet scene: what a program using Bullet directly would build.
struct RawScene : bench::RawWorld {
  btBoxShape floorShape{btVector3(30, 0.5f, 30)};
  btBoxShape boxShape{btVector3(kBoxSize / 2, kBoxSize / 2, kBoxSize / 2)};
  btBoxShape triggerShape{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  RawScene() {
    // The same material and sleep settings as our layer's defaults, and its two savings
    // (no bounds refresh for things that do not move, sleeping static objects) so that the
    // ratio measures what the layer adds.
    world.setForceUpdateAllAabbs(false);
    const float friction = 0.7745967f;
    const float angularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.05f * kStep), 1.0f / kStep);
    boxShape.setMargin(std::min(0.04f, 0.5f * kBoxSize / 2));
    world.setGravity(btVector3(0, -9.81f, 0));
    auto floor = std::make_unique<btRigidBody>(0.0f, nullptr, &floorShape);
    floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    floor->setFriction(friction);
    world.addRigidBody(floor.get());
    objects.push_back(std::move(floor));
    for (int i = 0; i < kTriggers; ++i) {
      auto t = std::make_unique<btCollisionObject>();
      t->setCollisionShape(&triggerShape);
      const glm::vec3 p = TriggerPosition(i);
      t->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      t->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      t->forceActivationState(ISLAND_SLEEPING);
      world.addCollisionObject(t.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      objects.push_back(std::move(t));
    }
    btVector3 inertia;
    boxShape.calculateLocalInertia(1.0f, inertia);
    for (int i = 0; i < kBoxes; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
      info.m_friction = friction;
      info.m_linearSleepingThreshold = 0.1f;
      info.m_angularSleepingThreshold = 0.1f;
      info.m_angularDamping = angularDamping;
      auto body = std::make_unique<btRigidBody>(info);
      const glm::vec3 p = BoxPosition(i);
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      world.addRigidBody(body.get());
      objects.push_back(std::move(body));
    }
  }
  ~RawScene() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
};

void BM_RawBullet(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<RawScene>();
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) scene->world.stepSimulation(kStep, 0, kStep);
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}


}  // namespace

int main(int argc, char** argv) {
  for (int round = 0; round < 5; ++round) {
    benchmark::RegisterBenchmark("BM_OurLayer", BM_OurLayer)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("BM_RawBullet", BM_RawBullet)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("BM_OurLayerRescaled", bench::BM_OurLayerRescaled)
        ->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("BM_RawBulletRescaled", bench::BM_RawBulletRescaled)
        ->Unit(benchmark::kMillisecond)->Iterations(1);
  }
  benchmark::Initialize(&argc, argv);
  // The two are registered in turns, so a burst of load hits both; the fastest run counts.
  bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintRatio("physics/raw-bullet", "BM_OurLayer", "BM_RawBullet");
  reporter.PrintRatio("rescaled/raw-bullet", "BM_OurLayerRescaled", "BM_RawBulletRescaled");
  return 0;
}
