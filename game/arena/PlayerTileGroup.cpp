#include "game/arena/PlayerTileGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/arena/JoystickRef.h"

namespace {

float LengthSquared(glm::vec2 v) { return glm::dot(v, v); }

}  // namespace

void PlayerTileGroup::Awake() {
  TileGroup::Awake();
  // A glide cut short by the end of the last level (a restart mid-throw) never cleared the
  // flag; a new group is at rest, so steering starts ready. _canMove is left alone: the
  // level manager sets it on its first frame, just before it makes the level (and this
  // group).
  _moving = false;
  if (movementType == MovementType::Swipe && _rigidbody) {
    _rigidbody->SetConstraints(engine::FreezePositionY | engine::FreezeRotation);
  }
}

glm::vec3 PlayerTileGroup::SwipeDirection(glm::vec2 s) {
  if (std::fabs(s.x) > std::fabs(s.y)) return s.x >= 0.0f ? glm::vec3(1, 0, 0) : glm::vec3(-1, 0, 0);
  // Vertical, exact diagonals included.
  return s.y >= 0.0f ? glm::vec3(0, 0, 1) : glm::vec3(0, 0, -1);
}

void PlayerTileGroup::Update() {
  if (!_canMove) return;
  // Paused (time scale 0): the pointer belongs to whatever shows over the game. A gesture
  // made or begun in a pause is dropped, so nothing is thrown when the game goes on.
  if (engine::Time::timeScale() <= 0.0f) {
    _gestureLive = false;
    _swipe = glm::vec2(0.0f);
    return;
  }
  const bool swipe = movementType == MovementType::Swipe;
  const bool pressed = engine::Input::GetPointerDown();
  const bool idle = !pressed && !engine::Input::GetPointer() && !engine::Input::GetPointerUp();
  if (pressed) _gestureLive = true;
  const bool held = engine::Input::GetPointer() && _gestureLive;
  const bool released = engine::Input::GetPointerUp() && _gestureLive;
  if (engine::Input::GetPointerUp()) _gestureLive = false;
  const glm::vec2 pointer = engine::Input::pointerPosition();

  if (_moving) {
    if (swipe) {
      // Gliding: remember the swipe; a release leaves the last held value queued.
      if (pressed) _initialPos = pointer;
      if (held) _queuedSwipe = pointer - _initialPos;
    } else {
      ReadJoystick();
    }
  } else if (swipe && LengthSquared(_queuedSwipe) >= 1e-10f && idle) {
    if (glm::length(_queuedSwipe) > minimalSwipeDelta) Throw(_queuedSwipe);
    _queuedSwipe = glm::vec2(0.0f);
  } else if (swipe) {
    if (pressed) _initialPos = pointer;
    if (held) _swipe = pointer - _initialPos;
    if (released) {
      if (glm::length(_swipe) > minimalSwipeDelta) Throw(_swipe);
      _swipe = glm::vec2(0.0f);
    }
  } else {
    ReadJoystick();
  }

  if (faceMovingDirection && _rigidbody) {
    const glm::vec3 v = _rigidbody->velocity();
    if (glm::dot(v, v) >= 1e-10f) {
      const float t = std::clamp(rotatingSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
      transform()->SetRotation(engine::Slerp(transform()->rotation(), engine::LookRotation(v, engine::kUp), t));
    }
  }
}

void PlayerTileGroup::FixedUpdate() {
  if (_canMove && movementType == MovementType::Joystick && _rigidbody) _rigidbody->SetVelocity(_speed);
}

void PlayerTileGroup::ReadJoystick() {
  engine::Joystick* stick = joystickRef ? joystickRef->joystick.get() : nullptr;
  const glm::vec2 d = stick ? stick->Direction() : glm::vec2(0.0f);
  // Screen right drives world +X, screen up world +Z.
  _speed = glm::vec3(d.x * joystickSpeed, 0.0f, d.y * joystickSpeed);
}

void PlayerTileGroup::Throw(glm::vec2 swipe) {
  AddImpulseForce(SwipeDirection(swipe) * swipeSpeed);
  StartCoroutine(CheckMoving());
}

engine::Routine PlayerTileGroup::CheckMoving() {
  _moving = _gliding = true;
  co_await engine::WaitForFixedUpdate{};  // let the impulse take effect
  co_await engine::WaitWhile{[this] { return _rigidbody && glm::length(_rigidbody->velocity()) > 5.0f; }};
  _moving = _gliding = false;
}

void PlayerTileGroup::OnDisable() {
  // The glide routine has ended with the group without clearing the process-wide flag;
  // left set, every later group would only queue swipes, never throw.
  if (_gliding) _moving = _gliding = false;
}
