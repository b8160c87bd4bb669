// A small world for physics tests: an engine on the virtual clock, builders for boxes and
// balls, and a behaviour that records the contacts its object hears.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/GameClock.h"

namespace engine::test {

/// Records each contact as the other side's object name; hooks let a test act inside one.
class ContactLog : public Behaviour {
 public:
  std::vector<std::string> collisions;  // Collision::gameObject() names
  std::vector<std::string> triggers;    // the other collider's object names
  std::vector<Collision> details;
  std::function<void(const Collision&)> onCollision;
  std::function<void(Collider&)> onTrigger;

  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back(c.gameObject() ? c.gameObject()->name() : "<gone>");
    details.push_back(c);
    if (onCollision) onCollision(c);
  }
  void OnTriggerEnter(Collider& other) override {
    triggers.push_back(other.gameObject()->name());
    if (onTrigger) onTrigger(other);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  Engine engine;
  PhysicsWorld& world = engine.GetSubsystem<PhysicsWorld>();

  /// Runs `n` frames of exactly one fixed step each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(GameClock::kFixedDeltaTime);
  }

  GameObject* Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                  Transform* parent = nullptr, bool trigger = false) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
  }
  GameObject* Ball(const std::string& name, glm::vec3 position, float radius, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* s = go->AddComponent<SphereCollider>();
    s->SetRadius(radius);
    s->SetIsTrigger(trigger);
    return go;
  }
  /// A dynamic body; gravity off unless asked, so that tests control every push.
  Rigidbody* Body(GameObject* go, bool gravity = false, float mass = 1.0f) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(gravity);
    rb->SetMass(mass);
    return rb;
  }
  ContactLog* Log(GameObject* go) { return go->AddComponent<ContactLog>(); }
};

}  // namespace engine::test
