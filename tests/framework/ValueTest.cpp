// Observable values raise their change event only on a real change; the interpolation
// routine reaches its values on the clock it was given.
#include "framework/values/ValueInterpolation.h"
#include "framework/values/Values.h"
#include "tests/framework/FrameworkFixture.h"

namespace Framework::test {
namespace {

// Starting from 10, the writes 10, 15, 15, 0, 0, 15 raise the event three times, with 15, 0 and
// 15; a write equal to the current value is silent.
TEST_F(FrameworkTest, ObservableValuesRaiseOnlyOnARealChange) {
  IntValue money(10);
  std::vector<int> seen;
  money.valueChanged.Add([&](const int& v) { seen.push_back(v); });
  for (int v : {10, 15, 15, 0, 0, 15}) money.SetValue(v);
  EXPECT_EQ(seen, (std::vector<int>{15, 0, 15}));
  // NotifyChanged raises the event without a change, which adds a fourth entry with the current
  // value 15.
  money.NotifyChanged();
  EXPECT_EQ(seen.back(), 15);
  EXPECT_EQ(seen.size(), 4u);

  Vector3Value position;
  int moves = 0;
  position.valueChanged.Add([&](const glm::vec3&) { ++moves; });
  // A new Vector3Value already holds zero, so this write is no change and only the first move to
  // (1, 0, 0) counts.
  position.SetValue({0, 0, 0});
  position.SetValue({1, 0, 0});
  position.SetValue({1, 0, 0});
  EXPECT_EQ(moves, 1);

  JoystickValue stick;
  std::vector<glm::vec2> sticks;
  stick.valueChanged.Add([&](const JoystickInput& j) { sticks.push_back(j.joystick); });
  stick.SetValue({{0.5f, 0.0f}});
  stick.SetValue({{0.5f, 0.0f}});
  stick.SetValue({{0.0f, 0.0f}});
  EXPECT_EQ(sticks, (std::vector<glm::vec2>{{0.5f, 0.0f}, {0.0f, 0.0f}}));
}

// Writing a, a, b makes two changes. The value holds a Ref, so it reads as null after b is
// destroyed instead of pointing at a dead transform.
TEST_F(FrameworkTest, ATransformValueComparesByIdentityAndForgetsADestroyedTransform) {
  TransformValue player;
  int changes = 0;
  player.valueChanged.Add([&](const engine::Ref<engine::Transform>&) { ++changes; });
  engine::GameObject* a = engine::GameObject::Create("a");
  engine::GameObject* b = engine::GameObject::Create("b");
  player.SetValue(a->transform());
  player.SetValue(a->transform());
  player.SetValue(b->transform());
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(player.value().get(), b->transform());
  engine::DestroyImmediate(b);
  EXPECT_EQ(player.value().get(), nullptr);
}

// All cases run for 0.5 s with linear easing. Fifteen frames of 1/60 s make 0.25 s, half the way,
// so 5 down to 0 gives 2.5. At time scale 0.5, 30 frames are needed for the same 0.25 s.
TEST_F(FrameworkTest, InterpolationReachesItsValuesOnItsClock) {
  struct Case {
    const char* what;
    InterpolationClock clock;
    float timeScale;
    float from, to;
    int frames;  // at 1/60 s each
    float expected;
  };
  const Case cases[] = {
      {"a quarter second into half a second, from 5 down to 0", InterpolationClock::Scaled, 1.0f, 5, 0, 15, 2.5f},
      {"the same upwards", InterpolationClock::Scaled, 1.0f, 0, 5, 15, 2.5f},
      {"the end value exactly at the end", InterpolationClock::Scaled, 1.0f, 0, 5, 30, 5.0f},
      {"scaled time stands still at time scale 0", InterpolationClock::Scaled, 0.0f, 5, 0, 15, 5.0f},
      {"unscaled time runs on at time scale 0", InterpolationClock::Unscaled, 0.0f, 5, 0, 15, 2.5f},
      {"half speed at time scale 0.5", InterpolationClock::Scaled, 0.5f, 0, 5, 30, 2.5f},
  };
  auto* owner = engine::GameObject::Create("owner")->AddComponent<engine::Behaviour>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.clock().SetTimeScale(c.timeScale);
    // No case starts from -1, so the check after StartCoroutine shows that the start value was set
    // before any frame ran.
    float value = -1.0f;
    int sets = 0;
    engine::RoutineHandle h = owner->StartCoroutine(
        InterpolateValue(c.from, c.to, 0.5f, [&](float v) { value = v, ++sets; }, LinearEasing, c.clock));
    EXPECT_EQ(value, c.from) << "the start value is set at once";
    Frames(c.frames);
    EXPECT_NEAR(value, c.expected, 1e-3f);
    // The callback writes to locals of this pass. At time scale 0 the routine has not finished, so
    // it must be stopped before they go out of scope.
    owner->StopCoroutine(h);
  }
  engine.clock().SetTimeScale(1.0f);

  // An easing shapes the way, not the end points; no duration sets the end at once.
  float value = 0.0f;
  // After 15 frames the time is half gone and the easing gives 0.5 * 0.5 = 0.25. Twenty more
  // frames overrun the end, and the value must stop at exactly 1.
  owner->StartCoroutine(InterpolateValue(0, 1, 0.5f, [&](float v) { value = v; }, [](float t) { return t * t; }));
  Frames(15);
  EXPECT_NEAR(value, 0.25f, 1e-3f);
  Frames(20);
  EXPECT_EQ(value, 1.0f);
  owner->StartCoroutine(InterpolateValue(3, 7, 0.0f, [&](float v) { value = v; }));
  EXPECT_EQ(value, 7.0f);
}

}  // namespace
}  // namespace Framework::test
