// Component look-ups: the first match in hierarchy order, with or without inactive objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::test {
namespace {

// The id lets a test compare what a search found as text; Ids and Id below turn the pointers back
// into these strings.
struct Marker : Behaviour {
  explicit Marker(std::string id) : id(std::move(id)) {}
  std::string id;
};
// Being a Marker too, a Special also answers a search for Marker: a1 yields m2 and then s2, in the
// order they were added.
struct Special : Marker {
  using Marker::Marker;
};
// SetUp adds none of these, so a search for it comes back null until a test adds one itself.
struct Unused : Behaviour {};

// root(m0)
//   a(m1)
//     a1(m2, special s2)
//   b (inactive)
//     b1(m3)
//   c(m4)
// second(m5)
class Lookup : public ::testing::Test {
 protected:
  void SetUp() override {
    root = GameObject::Create("root");
    root->AddComponent<Marker>("m0");
    a = GameObject::Create("a", root->transform());
    a->AddComponent<Marker>("m1");
    a1 = GameObject::Create("a1", a->transform());
    a1->AddComponent<Marker>("m2");
    a1->AddComponent<Special>("s2");
    b = GameObject::Create("b", root->transform());
    b1 = GameObject::Create("b1", b->transform());
    b1->AddComponent<Marker>("m3");
    // Only b is switched off. b1 is never switched off itself, so m3 is left out purely because of
    // its parent, which is the case the tests below rely on.
    b->SetActive(false);
    c = GameObject::Create("c", root->transform());
    c->AddComponent<Marker>("m4");
    second = GameObject::Create("second");
    second->AddComponent<Marker>("m5");
  }
  static std::vector<std::string> Ids(const std::vector<Marker*>& found) {
    std::vector<std::string> out;
    for (Marker* m : found) out.push_back(m->id);
    return out;
  }
  // A miss becomes "none", so a null result can be compared like a found one and is not
  // dereferenced.
  static std::string Id(const Marker* m) { return m ? m->id : "none"; }

  Engine engine;
  // Plain pointers that the fixture does not delete; SetUp fills them anew for each test.
  GameObject *root, *a, *a1, *b, *b1, *c, *second;
};

TEST_F(Lookup, GetComponentTakesTheFirstOnTheObjectOnly) {
  EXPECT_EQ(Id(a1->GetComponent<Marker>()), "m2");
  EXPECT_EQ(Id(a1->GetComponent<Special>()), "s2");
  EXPECT_EQ(root->GetComponent<Special>(), nullptr);
  EXPECT_EQ(Ids(a1->GetComponents<Marker>()), (std::vector<std::string>{"m2", "s2"}));
  EXPECT_EQ(root->GetComponent<Unused>(), nullptr);
  // No test code added a Transform, yet the look-up must find the one the object comes with.
  EXPECT_NE(root->GetComponent<Transform>(), nullptr);
}

// One row: where the search starts, whether inactive objects count, and the ids expected. "none"
// stands for a null result, as Id writes it.
struct InChildrenCase {
  const char* object;
  bool includeInactive;
  const char* firstMarker;
  const char* firstSpecial;
  std::vector<std::string> allMarkers;
};

class InChildren : public Lookup, public ::testing::WithParamInterface<InChildrenCase> {};

TEST_P(InChildren, OwnObjectFirstThenChildrenDepthFirst) {
  const InChildrenCase& k = GetParam();
  // A row can only name one of these four objects. With another name go stays null, and the ASSERT
  // below ends the test before go is used.
  GameObject* objects[] = {root, a, b, c};
  GameObject* go = nullptr;
  for (GameObject* o : objects) {
    if (o->name() == k.object) go = o;
  }
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(Id(go->GetComponentInChildren<Marker>(k.includeInactive)), k.firstMarker);
  EXPECT_EQ(Id(go->GetComponentInChildren<Special>(k.includeInactive)), k.firstSpecial);
  EXPECT_EQ(Ids(go->GetComponentsInChildren<Marker>(k.includeInactive)), k.allMarkers);
}

// The two root rows differ only in m3, which sits under the inactive b. In the b rows the starting
// object is itself inactive, so without inactive objects nothing is found, and with them the
// search gets down to m3 on b1.
INSTANTIATE_TEST_SUITE_P(
    Table, InChildren,
    ::testing::Values(InChildrenCase{"root", false, "m0", "s2", {"m0", "m1", "m2", "s2", "m4"}},
                      InChildrenCase{"root", true, "m0", "s2", {"m0", "m1", "m2", "s2", "m3", "m4"}},
                      InChildrenCase{"a", false, "m1", "s2", {"m1", "m2", "s2"}},
                      InChildrenCase{"b", false, "none", "none", {}},
                      InChildrenCase{"b", true, "m3", "none", {"m3"}},
                      InChildrenCase{"c", false, "m4", "none", {"m4"}}));

TEST_F(Lookup, ChildrenAreSearchedDepthFirstBeforeLaterSiblings) {
  // a1 (deep under a) comes before c (a later child of root), whatever the creation order.
  GameObject* late = GameObject::Create("late", a1->transform());
  late->AddComponent<Unused>();
  c->AddComponent<Unused>();
  EXPECT_EQ(root->GetComponentInChildren<Unused>(), late->GetComponent<Unused>());
  // Moving c to the front puts its Unused ahead of the one on late, so the answer must follow the
  // present sibling order and not an earlier result.
  c->transform()->SetAsFirstSibling();
  EXPECT_EQ(root->GetComponentInChildren<Unused>(), c->GetComponent<Unused>());
}

TEST_F(Lookup, GetComponentInParentWalksUpFromTheObjectItself) {
  EXPECT_EQ(Id(a1->GetComponentInParent<Marker>()), "m2");
  EXPECT_EQ(Id(a1->GetComponentInParent<Special>()), "s2");
  // bare has no Marker of its own, so the walk climbs one step to a1 and takes m2, the first of
  // the two there.
  GameObject* bare = GameObject::Create("bare", a1->transform());
  EXPECT_EQ(Id(bare->GetComponentInParent<Marker>()), "m2");
  GameObject* under = GameObject::Create("under", b1->transform());
  EXPECT_EQ(Id(under->GetComponentInParent<Marker>()), "m0") << "inactive b1 and b are passed over";
  EXPECT_EQ(Id(under->GetComponentInParent<Marker>(true)), "m3");
  // second is a root holding a plain Marker. That is not a Special, and there is no parent left to
  // try.
  EXPECT_EQ(second->GetComponentInParent<Special>(), nullptr);
}

TEST_F(Lookup, SceneLooksThroughTheRootsInOrder) {
  Scene& scene = engine.scene();
  EXPECT_EQ(Id(scene.FindObjectOfType<Marker>()), "m0");
  EXPECT_EQ(Id(scene.FindObjectOfType<Special>()), "s2");
  EXPECT_EQ(Ids(scene.FindObjectsOfType<Marker>()),
            (std::vector<std::string>{"m0", "m1", "m2", "s2", "m4", "m5"}));
  // Switching root off takes its whole tree out of the search, so the next root's m5 comes first.
  // Asking for inactive objects brings m0 back.
  root->SetActive(false);
  EXPECT_EQ(Id(scene.FindObjectOfType<Marker>()), "m5");
  EXPECT_EQ(Id(scene.FindObjectOfType<Marker>(true)), "m0");
  EXPECT_EQ(scene.FindObjectOfType<Unused>(), nullptr);
}

TEST_F(Lookup, SceneFindTakesTheFirstActiveObjectByName) {
  Scene& scene = engine.scene();
  EXPECT_EQ(scene.Find("a1"), a1);
  EXPECT_EQ(scene.Find("b1"), nullptr) << "under an inactive parent";
  EXPECT_EQ(scene.Find("missing"), nullptr);
  // Two objects of one name: the first in hierarchy order.
  GameObject* twin = GameObject::Create("a1", c->transform());
  EXPECT_EQ(scene.Find("a1"), a1);
  // a1 is now inactive through its parent, so the name passes to twin, which sits under the still
  // active c.
  a->SetActive(false);
  EXPECT_EQ(scene.Find("a1"), twin);
}

TEST_F(Lookup, ComponentsOnTheirWayOutAreNotFound) {
  Marker* m2 = a1->GetComponent<Marker>();
  Destroy(m2);
  // The look-up must skip m2 as soon as Destroy is called, before a frame has run. The same
  // question after the Tick checks that the answer stays s2.
  EXPECT_EQ(Id(a1->GetComponent<Marker>()), "s2");
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>()), (std::vector<std::string>{"m0", "m1", "s2", "m4"}));
  engine.Tick(0.01f);
  EXPECT_EQ(Id(a1->GetComponent<Marker>()), "s2");
}

// Parts known from elsewhere, in any order, sorted as the scene's walk meets them: after
// moves among siblings, across parents, out to the roots and back, inactive parts too.
TEST_F(Lookup, SortingInHierarchyOrderGivesTheWalksOrder) {
  Scene& scene = engine.scene();
  // The moves act on one tree in turn, so each starts from the result of those before it. With c
  // under a1 the walk gives m0 m1 m2 s2 m4 m3 m5; once a is a root after second, it gives m0 m3 m5
  // m1 m2 s2 m4.
  const std::vector<std::function<void()>> moves = {
      [] {},
      [&] { c->transform()->SetAsFirstSibling(); },
      [&] { c->transform()->SetParent(a1->transform()); },
      [&] { a->transform()->SetParent(nullptr); },  // now a root after `second`
      [&] { second->transform()->SetParent(b1->transform()); },
      [&] { a->transform()->SetParent(root->transform()); },
  };
  // The fixed seed repeats the same shuffles on each run, so a failure can be reproduced.
  std::mt19937 shuffle(7);
  for (size_t m = 0; m < moves.size(); ++m) {
    moves[m]();
    const std::vector<Marker*> walked = scene.FindObjectsOfType<Marker>(true);
    // Markers m0 to m5 and s2 make seven. The moves neither add nor remove one, so another count
    // means the walk itself lost or repeated a part.
    ASSERT_EQ(walked.size(), 7u);
    for (int round = 0; round < 5; ++round) {
      std::vector<Marker*> parts = walked;
      std::shuffle(parts.begin(), parts.end(), shuffle);
      scene.SortInHierarchyOrder(parts);
      EXPECT_EQ(Ids(parts), Ids(walked)) << "after move " << m;
    }
  }
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// The kept answers of the look-ups by type must be dynamic_cast's, for every pair of a
// component's class and the class asked for: chains, siblings, a second base beside the
// component, and many classes meeting in the same few places of the kept answers.
struct Interface {
  virtual ~Interface() = default;
};
struct Base : Behaviour {};
struct Left : Base {};
struct Right : Base {};
struct LeftLeaf : Left {};
// With Interface listed first, the Component part usually does not lie at the start of the object.
// A cast from Component to this class or to Interface then has to shift the pointer, not just
// change its type.
struct WithInterface : Interface, Right {};
template <int N>
struct Many : Base {};

// A null from dynamic_cast is compared as well, so a kept "no" is checked just like a kept "yes",
// and a kept pointer shift must be right too.
template <class T>
void ExpectCastsAsDynamicCast(const std::vector<Component*>& all, const char* name) {
  for (int pass = 0; pass < 2; ++pass) {  // the first asks, the second reads what was kept
    for (Component* c : all) {
      EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << name << " from " << typeid(*c).name() << " pass " << pass;
    }
  }
}

// The fold adds Many<0>, Many<1> and so on in order. Each N makes a separate class, so each is a
// new type to the cast.
template <int... N>
void AddMany(GameObject* go, std::integer_sequence<int, N...>) {
  (go->AddComponent<Many<N>>(), ...);
}

TEST(ComponentCastTest, GivesWhatDynamicCastGivesForEveryPairOfClasses) {
  Engine engine;
  GameObject* go = GameObject::Create("all");
  go->AddComponent<Base>();
  Left* left = go->AddComponent<Left>();
  go->AddComponent<Right>();
  go->AddComponent<LeftLeaf>();
  go->AddComponent<WithInterface>();
  AddMany(go, std::make_integer_sequence<int, 100>{});  // more classes than places
  std::vector<Component*> all;
  // The object still owns its components; these pointers serve only because nothing is added or
  // destroyed after this point.
  for (const auto& c : go->components()) all.push_back(c.get());
  ExpectCastsAsDynamicCast<Component>(all, "Component");
  ExpectCastsAsDynamicCast<Behaviour>(all, "Behaviour");
  ExpectCastsAsDynamicCast<Base>(all, "Base");
  ExpectCastsAsDynamicCast<Left>(all, "Left");
  ExpectCastsAsDynamicCast<Right>(all, "Right");
  ExpectCastsAsDynamicCast<LeftLeaf>(all, "LeftLeaf");
  ExpectCastsAsDynamicCast<WithInterface>(all, "WithInterface");
  ExpectCastsAsDynamicCast<Interface>(all, "Interface");
  ExpectCastsAsDynamicCast<Many<7>>(all, "Many<7>");
  ExpectCastsAsDynamicCast<Transform>(all, "Transform");
  // And through the object's own look-ups.
  EXPECT_EQ(go->GetComponent<Left>(), left);
  // The five classes added by name all derive from Base, and so do the 100 Many classes: 5 + 100 =
  // 105.
  EXPECT_EQ(go->GetComponents<Base>().size(), 105u);
  // The Right itself and WithInterface, which derives from it.
  EXPECT_EQ(go->GetComponents<Right>().size(), 2u);
}

}  // namespace
}  // namespace engine::test
