// A body's triggers that can pair with nothing are left behind while the body moves; what
// could see them (a query that reports triggers, a partner placed) must find them where the
// body has taken them, at once.
#include <string>
#include <vector>

#include "engine/physics/RaycastHit.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using Names = std::vector<std::string>;

// A team's units meet their own layer only (the game's health layers).
constexpr int kTeam = 8;

class CarriedTriggerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    for (int other = 0; other < 32; ++other) Physics::IgnoreLayerCollision(kTeam, other, other != kTeam);
  }

  /// A kinematic group at the origin: a solid tile, and a unit's trigger standing on it.
  GameObject* Group(const std::string& name, glm::vec3 at) {
    GameObject* group = GameObject::Create(name);
    group->transform()->SetPosition(at);
    Body(group)->SetIsKinematic(true);
    Box(name + "-tile", at, {1.0f, 0.2f, 1.0f}, group->transform());
    GameObject* unit = Box(name + "-unit", at + glm::vec3(0, 0.6f, 0), {0.5f, 1.0f, 0.5f}, group->transform(), true);
    unit->SetLayer(kTeam);
    return group;
  }

  /// Moves the group by `step` each fixed step.
  void Glide(GameObject* group, glm::vec3 step, int steps) {
    for (int i = 0; i < steps; ++i) {
      group->transform()->SetPosition(group->transform()->position() + step);
      Steps(1);
    }
  }

  static int Team() { return LayerMask::GetMask(kTeam); }
};

TEST_F(CarriedTriggerTest, QueriesFindAGroupsUnitWhereTheGroupHasTakenIt) {
  GameObject* group = Group("group", {0, 0, 0});
  Steps(1);
  Glide(group, {0.5f, 0, 0}, 20);  // nothing on the team's layer but the group's own unit

  EXPECT_TRUE(Physics::OverlapSphere({0, 0.6f, 0}, 0.3f, Team()).empty()) << "not left where it started";
  auto found = Physics::OverlapSphere({10, 0.6f, 0}, 0.3f, Team());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject()->name(), "group-unit");
  EXPECT_TRUE(world.OverlapSphere({10, 0.6f, 0}, 0.3f, Team(), false).empty()) << "triggers left out";

  // Moved between two steps, it is found at once at its new place.
  group->transform()->SetPosition({14, 0, 3});
  EXPECT_TRUE(Physics::OverlapSphere({10, 0.6f, 0}, 0.3f, Team()).empty());
  EXPECT_EQ(Physics::OverlapSphere({14, 0.6f, 3}, 0.3f, Team()).size(), 1u);

  group->transform()->SetPosition({-6, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-6, 5, 0}, {0, -1, 0}, hit, 100.0f, Team()));
  EXPECT_EQ(hit.collider->gameObject()->name(), "group-unit");
  EXPECT_NEAR(hit.distance, 5.0f - 1.1f, 1e-3f);
  EXPECT_FALSE(world.Raycast({-6, 5, 0}, {0, -1, 0}, hit, 100.0f, Team(), false));
}

TEST_F(CarriedTriggerTest, APartnerPlacedAfterTheGroupMovedMeetsItsUnitAtTheNextStep) {
  struct Case {
    const char* what;
    glm::vec3 at;    // where the newcomer goes; the group has come to x = 10
    int layer;
    bool trigger;
    bool body;       // a dynamic body (a bullet) rather than a still collider
    bool group;      // another group, whose unit is the newcomer
    int restSteps;   // the group waits this long before the newcomer comes (-1: as it arrives)
    bool meets;
  };
  const Case cases[] = {
      {"a still trigger where the group is", {10, 0.6f, 0}, kTeam, true, false, false, 0, true},
      {"a still trigger, after the group rested", {10, 0.6f, 0}, kTeam, true, false, false, 5, true},
      {"a still trigger, as the group arrives", {10, 0.6f, 0}, kTeam, true, false, false, -1, true},
      {"a still solid where the group is", {10, 0.6f, 0}, kTeam, false, false, false, 0, true},
      {"a bullet where the group is", {10, 0.6f, 0}, kTeam, true, true, false, 3, true},
      {"another group's unit", {10, 0, 0}, kTeam, true, false, true, 0, true},
      {"a still trigger where the group was", {0, 0.6f, 0}, kTeam, true, false, false, 0, false},
      {"a trigger on a layer the unit does not meet", {10, 0.6f, 0}, 0, true, false, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* group = Group("group", {0, 0, 0});
    ContactLog* unitLog = Log(group->transform()->GetChild(1)->gameObject());
    Steps(1);
    Glide(group, {0.5f, 0, 0}, 19);
    group->transform()->SetPosition({10, 0, 0});
    if (c.restSteps >= 0) Steps(1 + c.restSteps);
    GameObject* other = nullptr;
    if (c.group) {
      other = Group("other", c.at);
    } else {
      other = Box("newcomer", c.at, glm::vec3(0.3f), nullptr, c.trigger);
      other->SetLayer(c.layer);
      if (c.body) Body(other);
    }
    Steps(1);
    const Names expected = c.meets ? Names{c.group ? "other-unit" : "newcomer"} : Names{};
    EXPECT_EQ(unitLog->triggers, expected);
    Steps(3);
    EXPECT_EQ(unitLog->triggers, expected) << "once";
    Destroy(other);
    Destroy(group);
    Steps(1);
  }
}

TEST_F(CarriedTriggerTest, AUnitLeftBehindMeetsWhatComesBackOnItsLayer) {
  // A post on the team's layer: the unit follows while the post is there, lags while it is
  // off, and meets it again at the step it is back.
  GameObject* post = Box("post", {10, 0.6f, 0}, glm::vec3(0.3f), nullptr, true);
  post->SetLayer(kTeam);
  GameObject* group = Group("group", {0, 0, 0});
  ContactLog* unitLog = Log(group->transform()->GetChild(1)->gameObject());
  Steps(1);
  Glide(group, {0.5f, 0, 0}, 20);
  EXPECT_EQ(unitLog->triggers, (Names{"post"}));

  post->SetActive(false);
  Glide(group, {0.5f, 0, 0}, 10);   // away to x = 15
  Glide(group, {-0.5f, 0, 0}, 10);  // and back
  Steps(1);
  EXPECT_EQ(unitLog->triggers, (Names{"post"})) << "nothing to meet while the post is off";
  post->SetActive(true);
  Steps(1);
  EXPECT_EQ(unitLog->triggers, (Names{"post", "post"}));
}

}  // namespace
}  // namespace engine::test
