// Queries: which colliders an overlap or a ray finds, in which order, and bad input.
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using Names = std::vector<std::string>;
using QueryTest = PhysicsTest;

Names NamesOf(const std::vector<Ref<Collider>>& found) {
  Names out;
  for (const Ref<Collider>& c : found) out.push_back(c ? c->gameObject()->name() : "<gone>");
  return out;
}

TEST_F(QueryTest, OverlapSphereFindsTheEnabledCollidersOnTheMaskInCreationOrder) {
  constexpr int kLayer = 3;
  auto onLayer = [](GameObject* go, int layer) {
    go->SetLayer(layer);
    return go;
  };
  onLayer(Box("near", {1, 0, 0}), kLayer);
  onLayer(Box("disabled", {0, 1, 0}), kLayer)->GetComponent<BoxCollider>()->SetEnabled(false);
  onLayer(Box("otherLayer", {0, 0, 1}), 4);
  onLayer(Box("trigger", {-1, 0, 0}, glm::vec3(1), nullptr, true), kLayer);
  onLayer(Box("far", {10, 0, 0}), kLayer);
  onLayer(Box("hidden", {0, -1, 0}), kLayer)->SetActive(false);
  GameObject* group = onLayer(GameObject::Create("group"), kLayer);
  group->transform()->SetPosition({0, 0, -1});
  onLayer(Box("child", {0, 0, -1.5f}, glm::vec3(1), group->transform()), kLayer);
  onLayer(Box("childOtherLayer", {0.5f, 0, -1.5f}, glm::vec3(1), group->transform()), 4);
  Body(group);
  GameObject* capsule = onLayer(GameObject::Create("capsule"), kLayer);
  capsule->transform()->SetPosition({0, 2.9f, 0});
  capsule->AddComponent<CapsuleCollider>()->SetHeight(2.0f);  // reaches down to y = 1.9

  // No step has run: the query applies what is pending first.
  EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 0, 0}, 2.0f, LayerMask::GetMask(kLayer))),
            (Names{"near", "trigger", "child", "capsule"}));
  EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 0, 0}, 2.0f, LayerMask::GetMask({kLayer, 4}))),
            (Names{"near", "otherLayer", "trigger", "child", "childOtherLayer", "capsule"}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 2.0f, LayerMask::GetMask(7)).empty());

  // As a dead unit's collider is switched off, it drops out at once.
  engine.scene().Find("near")->GetComponent<BoxCollider>()->SetEnabled(false);
  engine.scene().Find("disabled")->GetComponent<BoxCollider>()->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 0, 0}, 2.0f, LayerMask::GetMask(kLayer))),
            (Names{"disabled", "trigger", "child", "capsule"}));
  // A small probe finds only what it touches (the slot probe of tiles).
  EXPECT_EQ(NamesOf(Physics::OverlapSphere({-1, 0.45f, 0}, 0.1f)), (Names{"trigger"}));
  EXPECT_TRUE(Physics::OverlapSphere({-1, 0.65f, 0}, 0.1f).empty());

  // The reusing form finds the same, and replaces what the array held before.
  std::vector<Ref<Collider>> reused;
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, reused, LayerMask::GetMask(kLayer)), 4);
  EXPECT_EQ(NamesOf(reused), (Names{"disabled", "trigger", "child", "capsule"}));
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({-1, 0.45f, 0}, 0.1f, reused), 1);
  EXPECT_EQ(NamesOf(reused), (Names{"trigger"}));
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, -1.0f, reused), 0) << "refused with a message";
  EXPECT_TRUE(reused.empty());
}

TEST_F(QueryTest, AStaticColliderAtRestSeesEveryChangeOnItsChain) {
  // Static colliders at rest are passed by until a transform on their chain changes.
  GameObject* grand = GameObject::Create("grand");
  GameObject* parent = GameObject::Create("parent", grand->transform());
  GameObject* box = Box("box", {0, 0, 0}, glm::vec3(1), parent->transform());
  GameObject* loose = Box("loose", {-20, 0, 0});
  Steps(2);
  auto at = [](glm::vec3 p, int mask = LayerMask::kEverything) { return NamesOf(Physics::OverlapSphere(p, 0.2f, mask)); };
  ASSERT_EQ(at({0, 0, 0}), (Names{"box"}));

  parent->transform()->SetPosition({10, 0, 0});  // a parent moves
  Steps(1);
  EXPECT_EQ(at({10, 0, 0}), (Names{"box"}));
  EXPECT_TRUE(at({0, 0, 0}).empty());
  box->transform()->SetLocalPosition({0, 5, 0});  // the collider's own object moves
  EXPECT_EQ(at({10, 5, 0}), (Names{"box"}));
  grand->transform()->SetPosition({0, 0, 10});  // the root of its chain moves
  Steps(1);
  EXPECT_EQ(at({10, 5, 10}), (Names{"box"}));

  GameObject* other = GameObject::Create("other");
  parent->transform()->SetParent(other->transform(), true);  // a new chain: watched anew
  Steps(1);
  other->transform()->SetPosition({0, 0, -10});
  EXPECT_EQ(at({10, 5, 0}), (Names{"box"}));
  grand->transform()->SetPosition({50, 0, 0});  // no longer on its chain
  EXPECT_EQ(at({10, 5, 0}), (Names{"box"}));

  box->SetLayer(6);
  Steps(1);
  EXPECT_TRUE(at({10, 5, 0}, LayerMask::GetMask(0)).empty());
  EXPECT_EQ(at({10, 5, 0}, LayerMask::GetMask(6)), (Names{"box"}));
  box->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_TRUE(at({10, 5, 0}).empty());
  box->GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_EQ(at({10, 5, 0}), (Names{"box"}));

  // A body arriving on the chain takes the collider in; gone again, it rests once more.
  auto* rb = Body(other);
  Steps(1);
  EXPECT_EQ(box->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
  engine::DestroyImmediate(rb);
  Steps(1);
  other->transform()->SetPosition({0, 0, 0});
  EXPECT_EQ(at({10, 5, 10}), (Names{"box"}));

  // Destroying part of the chain takes the collider with it; the rest of the world goes on.
  engine::DestroyImmediate(other);
  Steps(2);
  EXPECT_TRUE(at({10, 5, 10}).empty());
  EXPECT_EQ(at({-20, 0, 0}), (Names{"loose"}));
  loose->transform()->SetPosition({-30, 0, 0});
  EXPECT_EQ(at({-30, 0, 0}), (Names{"loose"}));
}

TEST_F(QueryTest, ABodysCollidersAtRestSeeEveryChangeBelowTheBodyAndAMoveOfTheBody) {
  // A body's colliders rest while the body moves by its steps: they are watched up to it.
  GameObject* group = GameObject::Create("group");
  GameObject* arm = GameObject::Create("arm", group->transform());
  GameObject* part = Box("part", {0, 0, 0}, glm::vec3(1), arm->transform());
  Rigidbody* rb = Body(group);
  Steps(2);
  auto at = [](glm::vec3 p) { return NamesOf(Physics::OverlapSphere(p, 0.2f)); };
  ASSERT_EQ(at({0, 0, 0}), (Names{"part"}));

  rb->SetVelocity({5, 0, 0});  // the body glides: its part goes along
  Steps(10);
  const glm::vec3 there = group->transform()->position();
  ASSERT_GT(there.x, 0.5f);
  EXPECT_EQ(at(there), (Names{"part"}));
  rb->SetVelocity({0, 0, 0});
  arm->transform()->SetLocalPosition({0, 0, 3});  // between the part and the body
  EXPECT_EQ(at(there + glm::vec3(0, 0, 3)), (Names{"part"}));
  EXPECT_TRUE(at(there).empty());
  part->transform()->SetLocalPosition({2, 0, 0});  // the part's own object
  EXPECT_EQ(at(there + glm::vec3(2, 0, 3)), (Names{"part"}));
  group->transform()->SetLocalScale(glm::vec3(2.0f));  // the body itself, by its Transform
  Steps(1);
  const glm::vec3 scaled = group->transform()->position() + glm::vec3(4, 0, 6);
  EXPECT_EQ(at(scaled), (Names{"part"}));
  EXPECT_EQ(at(scaled + glm::vec3(0.9f, 0, 0)), (Names{"part"})) << "built at twice the size";

  // The body goes: the part is static now and watches its whole chain.
  engine::DestroyImmediate(rb);
  Steps(1);
  group->transform()->SetPosition({0, 0, 20});
  EXPECT_EQ(at(glm::vec3(0, 0, 20) + glm::vec3(4, 0, 6)), (Names{"part"}));
}

TEST_F(QueryTest, RaycastReturnsTheNearestColliderOnTheMask) {
  GameObject* front = Box("front", {-2, 0, 0});
  front->SetLayer(4);
  GameObject* group = GameObject::Create("group");
  Box("part", {0, 0, 0}, glm::vec3(1), group->transform());
  Rigidbody* rb = Body(group);
  Box("behind", {3, 0, 0});

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject(), front);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

  const int notFront = ~LayerMask::GetMask(4);
  ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {2, 0, 0}, hit, 100.0f, notFront));
  EXPECT_EQ(hit.collider->gameObject()->name(), "part");
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);

  EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 4.0f, notFront)) << "out of reach";
  EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {0, 1, 0}, hit)) << "nothing above";
}

TEST_F(QueryTest, BadInputIsRefusedWithAMessage) {
  GameObject* go = Box("box", {0, 0, 0});
  auto* box = go->GetComponent<BoxCollider>();
  Rigidbody* rb = Body(go);
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"negative radius", [] { EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1.0f).empty()); }},
      {"NaN radius", [] { EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, std::nanf("")).empty()); }},
      {"zero ray direction", [] { EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {0, 0, 0})); }},
      {"layer out of range", [] { Physics::IgnoreLayerCollision(40, 0); }},
      {"negative box size", [box] { box->SetSize({-1, 1, 1}); }},
      {"zero mass", [rb] { rb->SetMass(0.0f); }},
      {"NaN velocity", [rb] { rb->SetVelocity({std::nanf(""), 0, 0}); }},
      {"capsule axis 3", [go] { go->AddComponent<CapsuleCollider>()->SetDirection(3); }},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    c.act();
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty()) << c.name << " said nothing";
  }
  // Nothing was taken in: the world still works as before.
  EXPECT_EQ(box->size(), glm::vec3(1));
  EXPECT_EQ(rb->mass(), 1.0f);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 8));
  rb->SetVelocity({1, 0, 0});
  Steps(2);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::test
