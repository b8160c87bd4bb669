// Transforms: world and local pose through parents, re-parenting, sibling order, look-ups.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"

namespace engine::test {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The same rotation (q and -q are one rotation).
void ExpectSameRotation(glm::quat actual, glm::quat expected) {
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-4f);
}

class TransformTest : public ::testing::Test {
 protected:
  Engine engine;
};

// Parent: at (10, 0, 0), turned 90 degrees about Y (so its forward is world +X, its right
// world -Z), scaled 2. A child at local (0, 0, 1) sits 2 units ahead of it: world (12, 0, 0).
TEST_F(TransformTest, WorldPoseComposesDownTheChain) {
  Transform* parent = GameObject::Create("parent")->transform();
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalRotation(EulerToQuat({0, 90, 0}));
  parent->SetLocalScale(glm::vec3(2.0f));
  Transform* child = GameObject::Create("child", parent)->transform();
  child->SetLocalPosition({0, 0, 1});
  child->SetLocalRotation(EulerToQuat({0, 90, 0}));
  Transform* grandchild = GameObject::Create("grandchild", child)->transform();
  grandchild->SetLocalPosition({1, 0, 0});

  ExpectNear(parent->forward(), {1, 0, 0});
  ExpectNear(parent->right(), {0, 0, -1});
  ExpectNear(child->position(), {12, 0, 0});
  ExpectSameRotation(child->rotation(), EulerToQuat({0, 180, 0}));
  ExpectNear(child->lossyScale(), glm::vec3(2.0f));
  // The grandchild is one unit to the child's right: the child faces world -Z, so right is -X.
  ExpectNear(grandchild->position(), {10, 0, 0});

  // Moving the parent moves everything below it.
  parent->SetPosition({0, 5, 0});
  ExpectNear(grandchild->position(), {0, 5, 0});
  ExpectNear(child->position(), {2, 5, 0});
}

TEST_F(TransformTest, SettingTheWorldPoseWritesTheLocalOneUnderTheParent) {
  Transform* parent = GameObject::Create("parent")->transform();
  parent->SetPositionAndRotation({1, 2, 3}, EulerToQuat({0, 90, 0}));
  parent->SetLocalScale({2, 2, 2});
  Transform* child = GameObject::Create("child", parent)->transform();
  child->SetPosition({1, 2, 7});
  ExpectNear(child->position(), {1, 2, 7});
  ExpectNear(child->localPosition(), {-2, 0, 0});
  child->SetRotation(glm::quat(1, 0, 0, 0));
  ExpectSameRotation(child->rotation(), glm::quat(1, 0, 0, 0));
  ExpectSameRotation(child->localRotation(), EulerToQuat({0, -90, 0}));
  child->SetEulerAngles({0, 45, 0});
  ExpectNear(child->eulerAngles(), {0, 45, 0}, 1e-3f);
  ExpectNear(child->localEulerAngles(), {0, 315, 0}, 1e-3f);
}

struct ReparentCase {
  bool worldPositionStays;
  glm::vec3 expectedWorld;
  glm::vec3 expectedLocal;
};

class Reparent : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

// An object at world (5, 0, 0) goes under a parent at (1, 0, 0) turned 90 degrees about Y.
TEST_P(Reparent, KeepsEitherTheWorldOrTheLocalPose) {
  const ReparentCase c = GetParam();
  Transform* parent = GameObject::Create("parent")->transform();
  parent->SetPositionAndRotation({1, 0, 0}, EulerToQuat({0, 90, 0}));
  Transform* t = GameObject::Create("moved")->transform();
  t->SetPosition({5, 0, 0});
  t->SetParent(parent, c.worldPositionStays);
  EXPECT_EQ(t->parent(), parent);
  ExpectNear(t->position(), c.expectedWorld);
  ExpectNear(t->localPosition(), c.expectedLocal);
  ExpectSameRotation(t->rotation(), c.worldPositionStays ? glm::quat(1, 0, 0, 0) : parent->rotation());

  // Back to the root with the world pose kept.
  const glm::vec3 world = t->position();
  t->SetParent(nullptr, true);
  EXPECT_EQ(t->parent(), nullptr);
  ExpectNear(t->position(), world);
  ExpectNear(t->localPosition(), world);
}

INSTANTIATE_TEST_SUITE_P(Table, Reparent,
                         ::testing::Values(ReparentCase{true, {5, 0, 0}, {0, 0, 4}},
                                           // Local (5, 0, 0) is 5 to the parent's right: world -Z.
                                           ReparentCase{false, {1, 0, -5}, {5, 0, 0}}));

TEST_F(TransformTest, WorldScaleIsKeptWhenReparentingUnderAScaledParent) {
  Transform* parent = GameObject::Create("parent")->transform();
  parent->SetLocalScale({2, 4, 1});
  Transform* t = GameObject::Create("t")->transform();
  t->SetLocalScale({1, 1, 1});
  t->SetParent(parent, true);
  ExpectNear(t->localScale(), {0.5f, 0.25f, 1});
  ExpectNear(t->lossyScale(), {1, 1, 1});
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndCanBeReordered) {
  Transform* parent = GameObject::Create("parent")->transform();
  Transform* a = GameObject::Create("a", parent)->transform();
  Transform* b = GameObject::Create("b", parent)->transform();
  Transform* c = GameObject::Create("c", parent)->transform();
  using Order = std::vector<Transform*>;
  EXPECT_EQ(parent->children(), (Order{a, b, c}));
  EXPECT_EQ(parent->childCount(), 3);
  EXPECT_EQ(parent->GetChild(1), b);
  EXPECT_EQ(c->GetSiblingIndex(), 2);

  c->SetAsFirstSibling();
  EXPECT_EQ(parent->children(), (Order{c, a, b}));
  c->SetAsLastSibling();
  EXPECT_EQ(parent->children(), (Order{a, b, c}));
  a->SetSiblingIndex(1);
  EXPECT_EQ(parent->children(), (Order{b, a, c}));
  a->SetSiblingIndex(99);  // clamped to the end
  EXPECT_EQ(parent->children(), (Order{b, c, a}));
  a->SetSiblingIndex(-3);
  EXPECT_EQ(parent->children(), (Order{a, b, c}));

  // Re-parenting appends; leaving removes.
  Transform* other = GameObject::Create("other")->transform();
  b->SetParent(other);
  EXPECT_EQ(parent->children(), (Order{a, c}));
  EXPECT_EQ(other->children(), (Order{b}));
  EXPECT_EQ(b->GetSiblingIndex(), 0);
  b->SetParent(parent);
  EXPECT_EQ(parent->children(), (Order{a, c, b}));
}

TEST_F(TransformTest, RootsKeepTheirOrderInTheScene) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject* c = GameObject::Create("c", a->transform());
  EXPECT_EQ(engine.scene().roots(), (std::vector<GameObject*>{a, b}));
  EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
  c->transform()->SetParent(nullptr);
  EXPECT_EQ(engine.scene().roots(), (std::vector<GameObject*>{a, b, c}));
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(engine.scene().roots(), (std::vector<GameObject*>{b, c}));
}

// Many roots leave from the middle (loose tiles captured one by one), some come back, and
// the rest are read in between: the order, the indices and the look-ups stay those of a
// list that shifted at each removal.
TEST_F(TransformTest, RootsLeavingFromTheMiddleKeepTheOrderOfTheRest) {
  GameObject* holder = GameObject::Create("holder");
  std::vector<GameObject*> expected{holder};
  std::vector<GameObject*> loose;
  for (int i = 0; i < 300; ++i) {
    loose.push_back(GameObject::Create("loose" + std::to_string(i)));
    expected.push_back(loose.back());
  }
  for (int i = 0; i < 300; i += 2) {
    loose[i]->transform()->SetParent(holder->transform());
    std::erase(expected, loose[i]);
    if (i % 50 == 0) {
      ASSERT_EQ(engine.scene().roots(), expected) << "after " << i / 2 + 1 << " left";
      EXPECT_EQ(loose[i + 1]->transform()->GetSiblingIndex(), i / 2 + 1);
    }
  }
  EXPECT_EQ(loose[299]->transform()->GetSiblingIndex(), 150);
  EXPECT_EQ(engine.scene().Find("loose151"), loose[151]);
  EXPECT_EQ(engine.scene().Find("loose150"), loose[150]) << "found below its new parent";
  // Back to the roots: at the end, whatever their old places.
  loose[10]->transform()->SetParent(nullptr);
  expected.push_back(loose[10]);
  DestroyImmediate(loose[299]);
  std::erase(expected, loose[299]);
  EXPECT_EQ(engine.scene().roots(), expected);
  EXPECT_EQ(loose[10]->transform()->GetSiblingIndex(), static_cast<int>(expected.size()) - 1);
}

// Children leave a parent in every kind of order (in the order they came, as a group's
// stand-ins do; the newest first; every third; shuffled; some re-ordered or re-joined on the
// way): the rest keep the order of a list that shifted at each departure. Read after each
// departure, or only now and then (many leave between two reads, as a frame's worth of
// stand-ins do), when the parent's moves must still reach every child left.
struct LeaveOrder {
  const char* name;
  int kind;  // 0 oldest first, 1 newest first, 2 every third then the rest, 3 shuffled
  bool reorder;  // some moved by SetSiblingIndex, some leaving and coming back, meanwhile
  int readEvery = 1;  // departures between two reads of the list
};
class ChildrenLeaving : public TransformTest, public ::testing::WithParamInterface<LeaveOrder> {};

TEST_P(ChildrenLeaving, KeepTheOrderOfTheRest) {
  const LeaveOrder& order = GetParam();
  Transform* parent = GameObject::Create("parent")->transform();
  Transform* elsewhere = GameObject::Create("elsewhere")->transform();
  std::vector<Transform*> kids, expected;
  for (int i = 0; i < 120; ++i) {
    kids.push_back(GameObject::Create("kid" + std::to_string(i), parent)->transform());
    expected.push_back(kids.back());
  }
  std::vector<Transform*> leaving = kids;
  if (order.kind == 1) std::reverse(leaving.begin(), leaving.end());
  if (order.kind == 2) {
    std::vector<Transform*> thirds, rest;
    for (size_t i = 0; i < kids.size(); ++i) (i % 3 == 0 ? thirds : rest).push_back(kids[i]);
    leaving = thirds;
    leaving.insert(leaving.end(), rest.begin(), rest.end());
  }
  if (order.kind == 3) std::shuffle(leaving.begin(), leaving.end(), std::mt19937(7));
  for (size_t n = 0; n < leaving.size(); ++n) {
    Transform* t = leaving[n];
    if (t->parent() != parent) continue;
    if (order.reorder && n % 7 == 3 && expected.size() > 4) {
      Transform* moved = expected[expected.size() / 2];
      moved->SetSiblingIndex(1);
      std::erase(expected, moved);
      expected.insert(expected.begin() + 1, moved);
    }
    if (order.reorder && n % 11 == 5) {
      Transform* back = expected.front();  // leaves and joins again, at the end
      back->SetParent(elsewhere);
      back->SetParent(parent);
      std::erase(expected, back);
      expected.push_back(back);
    }
    if (n % 2 == 0) {
      t->SetParent(elsewhere);
    } else {
      DestroyImmediate(t->gameObject());
    }
    std::erase(expected, t);
    if ((n + 1) % static_cast<size_t>(order.readEvery) != 0) {
      parent->SetPosition({static_cast<float>(n), 0, 0});
      for (Transform* kid : expected) ASSERT_EQ(kid->TransformPoint({0, 0, 0}).x, static_cast<float>(n)) << "after " << n + 1 << " left";
      continue;
    }
    ASSERT_EQ(parent->childCount(), static_cast<int>(expected.size())) << "after " << n + 1 << " left";
    ASSERT_EQ(parent->children(), expected) << "after " << n + 1 << " left";
    if (!expected.empty()) {
      ASSERT_EQ(expected.back()->GetSiblingIndex(), static_cast<int>(expected.size()) - 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, ChildrenLeaving,
                         ::testing::Values(LeaveOrder{"OldestFirst", 0, false}, LeaveOrder{"NewestFirst", 1, false},
                                           LeaveOrder{"EveryThirdFirst", 2, false}, LeaveOrder{"Shuffled", 3, false},
                                           LeaveOrder{"OldestFirstReordered", 0, true},
                                           LeaveOrder{"ShuffledReordered", 3, true},
                                           LeaveOrder{"OldestFirstReadNowAndThen", 0, false, 9},
                                           LeaveOrder{"ShuffledReorderedReadNowAndThen", 3, true, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

// A move walks a transform's children only while some have a clean world matrix: each way a
// child turns clean (its matrix read, arriving clean from elsewhere) must still see the move.
TEST_F(TransformTest, AChildSeesItsParentsMoveHoweverItsMatrixWasLastRead) {
  Transform* group = GameObject::Create("group")->transform();
  Transform* other = GameObject::Create("other")->transform();
  other->SetPosition({0, 0, 100});
  std::vector<Transform*> tiles;
  for (int i = 0; i < 4; ++i) {
    tiles.push_back(GameObject::Create("tile", group)->transform());
    tiles.back()->SetLocalPosition({static_cast<float>(i), 0, 0});
  }
  Transform* below = GameObject::Create("below", tiles[2])->transform();
  for (int move = 1; move <= 3; ++move) {
    // Read the ways the game reads them: a tile's position only, another's whole matrix,
    // one below a tile.
    EXPECT_EQ(tiles[0]->position(), group->position() + glm::vec3(0, 0, 0));
    EXPECT_EQ(tiles[1]->TransformPoint({0, 0, 0}), group->position() + glm::vec3(1, 0, 0));
    EXPECT_EQ(below->TransformPoint({0, 0, 0}), group->position() + glm::vec3(2, 0, 0));
    group->SetPosition({10.0f * move, 0, 0});
    ASSERT_EQ(tiles[1]->TransformPoint({0, 0, 0}), glm::vec3(10.0f * move + 1, 0, 0)) << "move " << move;
    ASSERT_EQ(below->TransformPoint({0, 0, 0}), glm::vec3(10.0f * move + 2, 0, 0)) << "move " << move;
    ASSERT_EQ(tiles[3]->position(), glm::vec3(10.0f * move + 3, 0, 0)) << "move " << move;
  }
  // Clean when it leaves, clean when it arrives: the new parent's move reaches it, the old
  // one's no longer does.
  ASSERT_EQ(tiles[1]->TransformPoint({0, 0, 0}), glm::vec3(31, 0, 0));
  tiles[1]->SetParent(other, true);
  EXPECT_EQ(tiles[1]->TransformPoint({0, 0, 0}), glm::vec3(31, 0, 0));
  other->SetPosition({0, 0, 200});
  EXPECT_EQ(tiles[1]->TransformPoint({0, 0, 0}), glm::vec3(31, 0, 100));
  group->SetPosition({0, 0, 0});
  EXPECT_EQ(tiles[1]->TransformPoint({0, 0, 0}), glm::vec3(31, 0, 100));
  EXPECT_EQ(below->TransformPoint({0, 0, 0}), glm::vec3(2, 0, 0));
  DestroyImmediate(tiles[2]->gameObject());  // a clean child goes
  group->SetPosition({5, 0, 0});
  EXPECT_EQ(tiles[0]->TransformPoint({0, 0, 0}), glm::vec3(5, 0, 0));
  EXPECT_EQ(tiles[3]->TransformPoint({0, 0, 0}), glm::vec3(8, 0, 0));
  // The only clean child is the first of many that joined after it.
  for (int i = 0; i < 50; ++i) GameObject::Create("later", group);
  group->SetPosition({6, 0, 0});
  EXPECT_EQ(tiles[3]->position(), glm::vec3(9, 0, 0));  // read without cleaning it
  EXPECT_EQ(tiles[0]->TransformPoint({0, 0, 0}), glm::vec3(6, 0, 0));
  group->SetPosition({7, 0, 0});
  EXPECT_EQ(tiles[0]->TransformPoint({0, 0, 0}), glm::vec3(7, 0, 0));
  EXPECT_EQ(tiles[3]->TransformPoint({0, 0, 0}), glm::vec3(10, 0, 0));
}

TEST_F(TransformTest, FindLooksAtDirectChildrenByExactName) {
  Transform* root = GameObject::Create("root")->transform();
  Transform* first = GameObject::Create("Panel", root)->transform();
  GameObject::Create("Panel", root);
  Transform* deep = GameObject::Create("Deep", first)->transform();
  EXPECT_EQ(root->Find("Panel"), first);
  EXPECT_EQ(root->Find("Deep"), nullptr);
  EXPECT_EQ(root->Find("panel"), nullptr);
  EXPECT_EQ(first->Find("Deep"), deep);
  EXPECT_EQ(deep->root(), root);
  EXPECT_TRUE(deep->IsChildOf(root));
  EXPECT_TRUE(deep->IsChildOf(deep));
  EXPECT_FALSE(root->IsChildOf(deep));
}

TEST_F(TransformTest, PointsGoBetweenLocalAndWorldSpace) {
  Transform* parent = GameObject::Create("parent")->transform();
  parent->SetPositionAndRotation({3, -1, 2}, EulerToQuat({30, 60, 10}));
  parent->SetLocalScale({2, 1, 0.5f});
  Transform* t = GameObject::Create("t", parent)->transform();
  t->SetLocalPosition({1, 2, 3});
  t->SetLocalRotation(EulerToQuat({0, 0, 45}));

  const glm::vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {-4, 2.5f, 7}, {0.1f, -0.2f, 0.3f}};
  for (glm::vec3 p : points) {
    const glm::vec3 world = t->TransformPoint(p);
    ExpectNear(t->InverseTransformPoint(world), p);
    // The same point by hand: scale, rotate and move through each level.
    const glm::vec3 inParent = t->localPosition() + t->localRotation() * (t->localScale() * p);
    const glm::vec3 expected =
        parent->localPosition() + parent->localRotation() * (parent->localScale() * inParent);
    ExpectNear(world, expected);
  }
  ExpectNear(t->TransformPoint({0, 0, 0}), t->position());
  ExpectNear(t->TransformDirection({0, 0, 1}), t->forward());
  ExpectNear(t->InverseTransformDirection(t->forward()), {0, 0, 1});
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTarget) {
  Transform* parent = GameObject::Create("parent")->transform();
  parent->SetRotation(EulerToQuat({0, 123, 0}));
  Transform* t = GameObject::Create("t", parent)->transform();
  t->SetPosition({1, 1, 1});
  const glm::vec3 targets[] = {{1, 1, 10}, {-5, 1, 1}, {4, 5, -2}, {1, 1, -3}};
  for (glm::vec3 target : targets) {
    t->LookAt(target);
    ExpectNear(t->forward(), glm::normalize(target - t->position()));
    EXPECT_NEAR(t->right().y, 0.0f, 1e-4f) << "no roll: right stays level";
    EXPECT_GT(t->up().y, 0.0f);
  }
  const glm::quat before = t->rotation();
  t->LookAt(t->position());  // no direction: unchanged
  ExpectSameRotation(t->rotation(), before);
}

TEST_F(TransformTest, ReparentingUnderItselfOrADescendantIsRefused) {
  Transform* a = GameObject::Create("a")->transform();
  Transform* b = GameObject::Create("b", a)->transform();
  Transform* c = GameObject::Create("c", b)->transform();
  a->SetParent(c);
  a->SetParent(a);
  b->SetParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(c->parent(), b);
  EXPECT_EQ(engine.scene().roots(), std::vector<GameObject*>{a->gameObject()});
}

TEST_F(TransformTest, TranslateAndRotateInLocalOrWorldSpace) {
  Transform* t = GameObject::Create("t")->transform();
  t->SetRotation(EulerToQuat({0, 90, 0}));
  t->Translate({0, 0, 1});
  ExpectNear(t->position(), {1, 0, 0});
  t->Translate({0, 0, 1}, true);
  ExpectNear(t->position(), {1, 0, 1});
  t->Rotate({0, 90, 0});
  ExpectNear(t->forward(), {0, 0, -1});
  t->SetRotation(EulerToQuat({90, 0, 0}));  // pitch down: forward is world -Y
  ExpectNear(t->forward(), {0, -1, 0});
  t->Rotate({0, 0, 90}, true);  // world roll about Z turns -Y towards +X
  ExpectNear(t->forward(), {1, 0, 0});
}

TEST_F(TransformTest, WorldVersionMovesWhenAnAncestorMoves) {
  Transform* a = GameObject::Create("a")->transform();
  Transform* b = GameObject::Create("b", a)->transform();
  Transform* c = GameObject::Create("c", b)->transform();
  const uint64_t before = c->worldVersion();
  a->SetLocalPosition({1, 0, 0});
  const uint64_t afterFirst = c->worldVersion();
  EXPECT_GT(afterFirst, before);
  a->SetLocalPosition({2, 0, 0});  // nothing read in between: still must move on
  EXPECT_GT(c->worldVersion(), afterFirst);
  ExpectNear(c->position(), {2, 0, 0});
  const uint64_t hierarchy = Transform::hierarchyVersion();
  c->SetParent(a);
  EXPECT_GT(Transform::hierarchyVersion(), hierarchy);
}

}  // namespace
}  // namespace engine::test
