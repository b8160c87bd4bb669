// The player's group: the throw rule, swipes through the pointer, queued swipes, the glide
// flag, joystick velocity, facing, and the _canMove gate.
#include <cmath>

#include "engine/math/Rotation.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "game/arena/JoystickRef.h"
#include "game/arena/JoystickRefSetter.h"
#include "tests/game/arena/ArenaFixture.h"

namespace arena_test {
namespace {

// Steers a PlayerTileGroup with queued pointer events and reads the outcome from its body's
// velocity. MakePlayer builds a small level and must come before the other helpers, which work on
// the group it stores. A swipe throws the group and raises _moving, the glide runs until the body
// is slow, and a swipe made meanwhile waits in the group's queue. The flags _moving and _canMove
// are static, so their values pass from one group to the next unless something resets them.
// Joystick steering instead writes the velocity at each physics step.
class SteeringTest : public ArenaTest {
 protected:
  PlayerTileGroup* player = nullptr;

  PlayerTileGroup* MakePlayer(MovementType type, float drag = 4.0f) {
    MakeManager();
    // The neutral tile lies 200 units away, out of the group's reach, and keeps the level from
    // running out of tiles to capture.
    MakeTile("keep", {0, 0, 200}, &neutral);
    {
      // The fields are filled before the scope closes because the group's setup depends on them:
      // the tests find Y and rotation frozen for Swipe and no constraints for Joystick.
      engine::BuildScope build(engine);
      player = MakeGroup<PlayerTileGroup>("player", {0, 0, 0}, {1}, &ally);
      player->movementType = type;
      player->minimalSwipeDelta = 50.0f;
      player->swipeSpeed = 20.0f;
      player->gameObject()->GetComponent<engine::Rigidbody>()->SetDrag(drag);
    }
    Frames(1);
    return player;
  }
  // Press, move and release each get a frame of their own, so the group sees the pointer in all
  // three states. The release repeats the position of the move, which makes the whole delta known
  // one frame before the pointer goes up.
  void Swipe(glm::vec2 delta, glm::vec2 from = {300, 300}) {
    engine::Input::QueuePointerDown(from);
    Frames(1);
    engine::Input::QueuePointerMove(from + delta);
    Frames(1);
    engine::Input::QueuePointerUp(from + delta);
    Frames(1);
  }
  glm::vec3 Velocity() const { return player->Rigidbody()->velocity(); }
  // Returns at once when nothing glides, and gives up quietly after maxFrames. Without drag a
  // throw would use up all the frames, so callers check _moving themselves.
  void WaitForRest(int maxFrames = 600) {
    for (int i = 0; i < maxFrames && PlayerTileGroup::_moving; ++i) Frames(1);
  }
};

TEST_F(SteeringTest, ThrowRule) {
  // The X axis wins only when |x| is greater than |y|: (-100, 20) goes to -X, while the tie (80,
  // -80) goes to Z by the sign of y, here -Z. An empty swipe counts as forward.
  struct Case {
    glm::vec2 swipe;
    glm::vec3 direction;
  } const cases[] = {
      {{100, 0}, {1, 0, 0}},     {{-100, 20}, {-1, 0, 0}},  {{0, 100}, {0, 0, 1}},
      {{0, -100}, {0, 0, -1}},   {{80, 80}, {0, 0, 1}},     {{-80, 80}, {0, 0, 1}},
      {{80, -80}, {0, 0, -1}},   {{-80, -80}, {0, 0, -1}},  {{10, 60}, {0, 0, 1}},
      {{0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlayerTileGroup::SwipeDirection(c.swipe), c.direction) << c.swipe.x << "," << c.swipe.y;
  }
}

TEST_F(SteeringTest, ASwipeThrowsOnlyWhenStrictlyLongerThanTheMinimum) {
  // The length of the swipe is compared, not its parts. (30, 40) is exactly 50 long and is
  // refused, while (-45, 45) has no part over 50 but is about 63.6 long and throws.
  struct Case {
    glm::vec2 swipe;
    bool throws;
    glm::vec3 direction;
  } const cases[] = {
      {{50, 0}, false, {}},           {{0, -50}, false, {}},          {{30, 40}, false, {}},  // length 50
      {{51, 0}, true, {1, 0, 0}},     {{0, -60}, true, {0, 0, -1}},   {{0, 60}, true, {0, 0, 1}},
      {{-45, 45}, true, {0, 0, 1}},
  };
  MakePlayer(MovementType::Swipe);
  EXPECT_EQ(player->Rigidbody()->constraints(), engine::FreezePositionY | engine::FreezeRotation);
  for (const Case& c : cases) {
    // A glide may end with up to 5 units per second left, which would spoil the check for exactly
    // zero when the next swipe is refused.
    player->Rigidbody()->SetVelocity({0, 0, 0});
    Swipe(c.swipe);
    const glm::vec3 v = Velocity();
    EXPECT_EQ(PlayerTileGroup::_moving, c.throws) << c.swipe.x << "," << c.swipe.y;
    if (c.throws) {
      EXPECT_GT(glm::dot(v, c.direction), 10.0f) << c.swipe.x << "," << c.swipe.y;
      // Taking the part along the direction away from v leaves the sideways part, which must
      // vanish.
      EXPECT_NEAR(glm::length(v - c.direction * glm::dot(v, c.direction)), 0.0f, 1e-3f) << "along one axis";
    } else {
      EXPECT_EQ(v, glm::vec3(0.0f));
    }
    WaitForRest();
    EXPECT_FALSE(PlayerTileGroup::_moving);
    EXPECT_LE(glm::length(Velocity()), 5.0f) << "the glide ends at 5 units per second";
  }
}

TEST_F(SteeringTest, TheGlideFlagIsSetWithTheThrowAndClearedAfterAPhysicsStepAtLowSpeed) {
  MakePlayer(MovementType::Swipe, 0.0f);  // no drag: it glides until stopped
  Swipe({100, 0});
  EXPECT_TRUE(PlayerTileGroup::_moving);
  Frames(30);
  EXPECT_TRUE(PlayerTileGroup::_moving) << "20 units per second, no drag";
  // Just below the speed of 5 at which a glide ends, so the next check of the speed has to clear
  // the flag.
  player->Rigidbody()->SetVelocity({4.9f, 0, 0});
  Frames(1);
  EXPECT_FALSE(PlayerTileGroup::_moving);
}

TEST_F(SteeringTest, ALevelRestartedMidGlideStartsReadyToSteer) {
  MakePlayer(MovementType::Swipe, 0.0f);
  Swipe({0, 100});
  ASSERT_TRUE(PlayerTileGroup::_moving);
  // The level goes with its group while the glide runs (a restart), and a new one comes.
  engine::DestroyImmediate(player->gameObject());
  // MakePlayer makes a manager of its own, so the old one goes too, as it would with its level.
  engine::DestroyImmediate(manager->gameObject());
  Frames(1);
  MakePlayer(MovementType::Swipe);
  EXPECT_FALSE(PlayerTileGroup::_moving) << "a new group starts ready";
  EXPECT_TRUE(PlayerTileGroup::_canMove);
  Swipe({100, 0});
  EXPECT_TRUE(PlayerTileGroup::_moving);
  EXPECT_GT(Velocity().x, 10.0f) << "the swipe threw the new group";
}

TEST_F(SteeringTest, AGroupGoneMidGlideLeavesTheNextGroupFreeToThrow) {
  // A restart during a throw: the glide routine dies with its group before it can clear
  // the flag, and the next level's group must still answer swipes.
  for (const bool destroy : {true, false}) {
    MakePlayer(MovementType::Swipe, 0.0f);
    Swipe({100, 0});
    ASSERT_TRUE(PlayerTileGroup::_moving);
    if (destroy) {
      engine::DestroyImmediate(player->gameObject());
    } else {
      player->gameObject()->SetActive(false);
    }
    EXPECT_FALSE(PlayerTileGroup::_moving) << (destroy ? "destroyed" : "deactivated");
    MakePlayer(MovementType::Swipe);
    Swipe({0, 100});
    EXPECT_TRUE(PlayerTileGroup::_moving);
    EXPECT_GT(Velocity().z, 10.0f) << "the new group was thrown";
    WaitForRest();
    engine::DestroyImmediate(player->gameObject());  // one player group at a time
  }
}

TEST_F(SteeringTest, ASwipeMadeWhileGlidingIsThrownOnceTheGroupHasSlowed) {
  MakePlayer(MovementType::Swipe);
  Swipe({100, 0});
  ASSERT_TRUE(PlayerTileGroup::_moving);
  Swipe({0, -100});  // towards screen-down, while gliding
  EXPECT_EQ(player->queuedSwipe(), glm::vec2(0, -100));
  // The second swipe took three frames. A drag of 4 leaves about 20 x e^(-0.2) = 16 units per
  // second along X by then, well above the limit.
  EXPECT_GT(Velocity().x, 5.0f) << "not thrown yet";
  WaitForRest();
  // The frame that ends the glide is not yet a ready frame; the next idle one throws.
  Frames(2);
  EXPECT_TRUE(PlayerTileGroup::_moving);
  EXPECT_LT(Velocity().z, -10.0f);
  EXPECT_NEAR(Velocity().x, 0.0f, 1e-4f) << "the throw replaces the velocity";
  EXPECT_EQ(player->queuedSwipe(), glm::vec2(0.0f));
}

TEST_F(SteeringTest, APointerHeldPastTheGlideIsReleasedByNormalSteeringAndTheQueueFollows) {
  MakePlayer(MovementType::Swipe);
  Swipe({100, 0});
  engine::Input::QueuePointerDown({300, 300});
  Frames(1);
  engine::Input::QueuePointerMove({300, 400});
  Frames(1);
  // The swipe is queued while the pointer is still down, as soon as it has moved far enough during
  // the glide.
  EXPECT_EQ(player->queuedSwipe(), glm::vec2(0, 100));
  WaitForRest();
  Frames(2);
  EXPECT_FALSE(PlayerTileGroup::_moving) << "held: the queued swipe waits for an idle pointer";
  engine::Input::QueuePointerMove({200, 400});  // now (-100, 100) from the press
  Frames(1);
  engine::Input::QueuePointerUp({200, 400});
  Frames(1);
  EXPECT_TRUE(PlayerTileGroup::_moving);
  EXPECT_GT(Velocity().z, 10.0f) << "the release threw forward (diagonal)";
  // The release and the queued swipe both throw towards +Z, because (-100, 100) is a tie. The
  // velocity therefore cannot tell them apart; the queue still being full shows that the release
  // was the one thrown.
  EXPECT_EQ(player->queuedSwipe(), glm::vec2(0, 100)) << "the queued swipe stays";
  WaitForRest();
  Frames(2);
  EXPECT_TRUE(PlayerTileGroup::_moving) << "and is thrown in turn";
  EXPECT_EQ(player->queuedSwipe(), glm::vec2(0.0f));
}

TEST_F(SteeringTest, JoystickSetsTheVelocityEachPhysicsStepAndZeroOnRelease) {
  engine::Screen::SetSize(540, 960);
  engine::GameObject* canvasGo = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvasGo->AddComponent<engine::Canvas>();
  JoystickRef ref;
  engine::Joystick* stick = nullptr;
  {
    // The setter needs its joystickRef before it starts, so both are put in place within the
    // scope. The assertion after it confirms that the stick has entered itself there.
    engine::BuildScope build(engine);
    engine::GameObject* area = engine::GameObject::CreateWith<engine::RectTransform>("Stick", canvasGo->transform());
    static_cast<engine::RectTransform*>(area->transform())->SetStretch();
    stick = area->AddComponent<engine::Joystick>();
    // With no dead zone even a small displacement gives a direction.
    stick->SetDeadZone(0.0f);
    area->AddComponent<JoystickRefSetter>()->joystickRef = &ref;
  }
  ASSERT_EQ(ref.joystick.get(), stick);
  MakePlayer(MovementType::Joystick, 0.0f);  // no drag: the step keeps the velocity set
  player->joystickRef = &ref;
  player->joystickSpeed = 8.0f;
  EXPECT_EQ(player->Rigidbody()->constraints(), 0) << "joystick steering keeps the editor's constraints";

  const glm::vec2 centre(270, 480);
  engine::Input::QueuePointerDown(centre);
  Frames(1);
  engine::Input::QueuePointerMove(centre + glm::vec2(0, 45));  // half up: +Z at half speed
  Frames(3);
  // The expected velocity is worked out from the stick's own direction, so the test does not
  // depend on how many pixels make a full push.
  const glm::vec2 d = stick->Direction();
  ASSERT_GT(d.y, 0.1f);
  EXPECT_NEAR(Velocity().z, d.y * 8.0f, 1e-3f);
  EXPECT_NEAR(Velocity().x, d.x * 8.0f, 1e-3f);
  // Nothing freezes Y in this mode, so a vertical speed of 3 would last if the steering did not
  // overwrite it.
  player->Rigidbody()->SetVelocity({0, 3, 0});
  Frames(2);
  EXPECT_NEAR(Velocity().y, 0.0f, 1e-4f) << "vertical held at 0 while the stick steers";

  engine::Input::QueuePointerUp(centre + glm::vec2(0, 45));
  Frames(1);
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
  // The wanted velocity drops within the frame, but the body takes it over only at a physics step,
  // hence the extra ticks before its velocity is read.
  EXPECT_EQ(player->wantedVelocity(), glm::vec3(0.0f));
  // Step on until a physics step has run after the release.
  for (int i = 0; i < 3; ++i) engine.Tick(0.02f);
  EXPECT_EQ(Velocity(), glm::vec3(0.0f));
}

TEST_F(SteeringTest, FacingTurnsTowardsTheVelocity) {
  MakePlayer(MovementType::Swipe, 0.0f);  // swipe steering leaves the velocity to physics
  player->faceMovingDirection = true;
  player->rotatingSpeed = 5.0f;
  // The body keeps moving at 3 units per second, so only this gate can hold the rotation back.
  PlayerTileGroup::_canMove = false;
  player->Rigidbody()->SetVelocity({3, 0, 0});
  Frames(20);
  EXPECT_EQ(engine::AngleBetween(player->transform()->rotation(), glm::quat(1, 0, 0, 0)), 0.0f)
      << "no facing while movement is off";
  PlayerTileGroup::_canMove = true;
  Frames(1);
  const float first = engine::AngleBetween(player->transform()->rotation(), glm::quat(1, 0, 0, 0));
  // The turn from +Z to +X is 90 degrees and one frame covers 5/60 of it, which is 7.5 degrees.
  EXPECT_NEAR(first, 90.0f * 5.0f / 60.0f, 0.5f) << "rotatingSpeed x frame time of the turn";
  Frames(120);
  EXPECT_LT(engine::AngleBetween(player->transform()->rotation(), engine::LookRotation({1, 0, 0})), 1.0f);
}

TEST_F(SteeringTest, NothingSteersWhileMovementIsOff) {
  MakePlayer(MovementType::Swipe);
  PlayerTileGroup::_canMove = false;
  // At 200 the swipe is four times the minimum, so its length is not what stops it.
  Swipe({200, 0});
  EXPECT_FALSE(PlayerTileGroup::_moving);
  EXPECT_EQ(Velocity(), glm::vec3(0.0f));
  PlayerTileGroup::_canMove = true;
  // A queued swipe is thrown on an idle frame. These two frames give a remembered one the chance
  // to show itself.
  Frames(2);
  EXPECT_FALSE(PlayerTileGroup::_moving) << "the ignored swipe is not remembered";
}

}  // namespace
}  // namespace arena_test
