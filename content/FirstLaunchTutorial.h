// The first-launch tutorial: on level 1 of a new record a hand shows the swipe over the
// arena (and, while the player presses, follows the finger as HandUI does), with the hint
// "capture the white tiles" under it; on the first level with an enemy
// tile the hint "attack red only when your level is higher". Each is shown until its level
// is won, and never again after that: stored preferences remember what is done.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

class HandUI;

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace content {

class FirstLaunchTutorial : public engine::Behaviour {
 public:
  /// Stored preferences, 1 once the hint's level has been won.
  static constexpr const char* kSwipeDoneKey = "TutorialSwipeDone";
  static constexpr const char* kFightDoneKey = "TutorialFightDone";
  /// The hand's demonstration, in seconds: press, slide up, release, rest.
  static constexpr float kPressAt = 0.35f;
  static constexpr float kReleaseAt = 1.05f;
  static constexpr float kCycle = 1.8f;
  static constexpr float kSlide = 320.0f;  ///< canvas units the hand slides up

  engine::GameObject* hand = nullptr;  ///< the hand picture, shown while the swipe is taught (none: no hand)
  engine::Image* handImage = nullptr;
  HandUI* handOnFinger = nullptr;      ///< on the hand: while the player presses, it rides on the finger, closed
  engine::Sprite openedHand;
  engine::Sprite closedHand;
  glm::vec2 handFrom{0.0f};            ///< where the demonstrated swipe starts (anchored position)
  engine::GameObject* hint = nullptr;  ///< the hint line's box
  engine::Text* hintText = nullptr;
  engine::Text* hintShadow = nullptr;  ///< its drop shadow, which says the same

  /// What this level teaches: worked out once the level stands.
  bool teachesSwipe() const { return _swipe; }
  bool teachesFight() const { return _fight; }

  void Start() override;
  void Update() override;

 private:
  void Decide();
  void Animate();

  bool _decided = false;
  bool _swipe = false;
  bool _fight = false;
  bool _thrown = false;  // the player has swiped: the hand has done its job
  bool _recorded = false;
  float _clock = 0.0f;
};

/// Builds the tutorial's hand and hint line (hidden) with their FirstLaunchTutorial, and
/// the fight preview, on a screen canvas of their own over the HUD that presses pass through.
/// Steered by the stick (`stickSteering`), there is no swipe to show: the stick's own hand
/// tutorial teaches it, and the hint line stands just over the stick's ring.
FirstLaunchTutorial* BuildFirstLaunchTutorial(bool stickSteering);

}  // namespace content
