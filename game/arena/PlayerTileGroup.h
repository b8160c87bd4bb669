// The tile group the player steers, by joystick or by swipes, and the two process-wide
// flags that gate every group's steering and contacts.
#pragma once

#include <glm/glm.hpp>

#include "engine/routine/Routine.h"
#include "game/arena/TileGroup.h"

struct JoystickRef;

enum class MovementType { Joystick = 0, Swipe = 1 };

class PlayerTileGroup : public TileGroup {
 public:
  /// Steering and tile-group contacts are live (level manager, fights).
  static inline bool _canMove = false;
  /// The player's group glides after a swipe throw (cleared by CheckMoving, when the
  /// gliding group is disabled or destroyed, and by a new group's creation: a new level
  /// starts ready).
  static inline bool _moving = false;

  MovementType movementType = MovementType::Joystick;
  JoystickRef* joystickRef = nullptr;
  float joystickSpeed = 10.0f;     ///< world units per second at full deflection
  float rotatingSpeed = 10.0f;     ///< fraction of the remaining turn done per second
  float minimalSwipeDelta = 50.0f; ///< pixels; a swipe must be strictly longer to throw
  float swipeSpeed = 20.0f;        ///< size of the throw impulse
  bool faceMovingDirection = false;

  /// TileGroup's creation, the glide flag cleared, then (swipe steering) freezes Y position
  /// and all rotation.
  void Awake() override;
  /// Reads the pointer or the joystick, throws or sets the wanted velocity, turns. While
  /// the game is paused it reads nothing, and a gesture begun in a pause never throws.
  void Update() override;
  /// Joystick steering: applies the wanted velocity.
  void FixedUpdate() override;
  /// Clears the glide flag when this group's glide ends with the group (a restart mid-throw).
  void OnDisable() override;

  /// The world direction of a throw for swipe `s` (pixels, y up): ±X when |x| > |y|
  /// strictly, otherwise ±Z; a zero component counts as positive.
  static glm::vec3 SwipeDirection(glm::vec2 s);

  glm::vec2 queuedSwipe() const { return _queuedSwipe; }
  glm::vec3 wantedVelocity() const { return _speed; }

 private:
  void ReadJoystick();
  void Throw(glm::vec2 swipe);
  engine::Routine CheckMoving();

  glm::vec2 _initialPos{0.0f};
  glm::vec2 _swipe{0.0f};
  glm::vec2 _queuedSwipe{0.0f};
  bool _gestureLive = false;  // the pointer went down while the game ran, and is not up yet
  bool _gliding = false;  // this group's CheckMoving holds _moving
};
