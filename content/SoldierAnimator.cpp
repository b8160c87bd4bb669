/*
 * Builds one animator state machine for the soldier out of clips keyed in code. Small builders
 * make the clips, Build turns them into named states joined by transitions, and SoldierController
 * creates the result at its first call and hands out that same object from then on. Parameters
 * steer the states from outside; in the other direction, an event in the shooting clips calls
 * Unit_AE on the animated object.
 */
#include "content/SoldierAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/combat/Unit_AE.h"

namespace content {

namespace {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::TrackProperty;

constexpr float kGunRest = 0.42f;  // the gun's z on the model (UnitTemplates builds it there)

AnimationClip Clip(const char* name, float length, bool loop) {
  AnimationClip clip;
  clip.name = name;
  clip.length = length;
  clip.loop = loop;
  return clip;
}

// Looks up Unit_AE on the animator's own object at each shot; an object without one fires nothing.
void Fire(engine::Animator& animator) {
  if (auto* ae = animator.gameObject()->GetComponent<Unit_AE>()) ae->Shoot();
}

// The shooting loop: a shot, the gun kicks back and returns.
AnimationClip ShotLoop(const char* name, bool flinch) {
  AnimationClip clip = Clip(name, SoldierMotion::kShotLoop, true);
  // The gun rests until the shot at 0.05 s, is 0.12 back (z 0.30) at 0.1 s and at rest again at
  // 0.3 s, so the 0.4 s loop ends in the pose it starts from.
  clip.AddTrack("Gun", TrackProperty::Position).z =
      AnimationCurve({{0.0f, kGunRest}, {SoldierMotion::kShotTime, kGunRest}, {0.1f, kGunRest - 0.12f},
                      {0.3f, kGunRest}});
  if (flinch) {
    // The flinch follows the shot: the gun is level when it fires, so the bullet goes
    // where the soldier faces.
    clip.AddTrack("", TrackProperty::Rotation).x =
        AnimationCurve({{0.0f, 0.0f}, {SoldierMotion::kShotTime, 0.0f}, {SoldierMotion::kShotTime + 0.06f, -10.0f},
                        {SoldierMotion::kShotLoop, 0.0f}});
  }
  clip.AddEvent(SoldierMotion::kShotTime, "Shoot", Fire);
  return clip;
}

AnimationClip Flinch() {
  AnimationClip clip = Clip("GetHit", SoldierMotion::kFlinch, false);
  clip.AddTrack("", TrackProperty::Rotation).x =
      AnimationCurve({{0.0f, 0.0f}, {0.06f, -14.0f}, {SoldierMotion::kFlinch, 0.0f}});
  return clip;
}

AnimationClip Fall() {
  AnimationClip clip = Clip("Dead", SoldierMotion::kFall, false);
  clip.AddTrack("", TrackProperty::Rotation).x =
      AnimationCurve::EaseInOut(0.0f, 0.0f, SoldierMotion::kFall, SoldierMotion::kFallenPitch);
  return clip;
}

// Starts at kFallenPitch, where the fall ends, so the two clips join without a jump.
AnimationClip StandUp() {
  AnimationClip clip = Clip("Revive", SoldierMotion::kStandUp, false);
  clip.AddTrack("", TrackProperty::Rotation).x =
      AnimationCurve::EaseInOut(0.0f, SoldierMotion::kFallenPitch, SoldierMotion::kStandUp, 0.0f);
  // A fall can cut a recoil short and has no track for the gun, so this one holds it at rest while
  // the soldier gets up.
  clip.AddTrack("Gun", TrackProperty::Position).z = AnimationCurve::Constant(0.0f, 1.0f, kGunRest);
  return clip;
}

std::shared_ptr<engine::AnimatorController> Build() {
  auto c = std::make_shared<engine::AnimatorController>("Soldier");
  c->AddBool("Shoot");
  c->AddTrigger("GetHit");
  c->AddTrigger("Dead");
  c->AddTrigger("Revive");
  c->AddState("Idle", Clip("Idle", 1.0f, true));
  c->AddState("Shoot", ShotLoop("Shoot", false));
  c->AddState("ShootHit", ShotLoop("ShootHit", true));
  c->AddState("GetHit", Flinch());
  c->AddState("Dead", Fall());
  c->AddState("Revive", StandUp());

  c->AddAnyStateTransition("Dead").WhenTrigger("Dead");
  c->AddTransition("Dead", "Revive").WhenTrigger("Revive");
  c->AddTransition("Revive", "Idle").AfterExitTime(1.0f);
  c->AddTransition("Idle", "GetHit").WhenTrigger("GetHit");
  c->AddTransition("Idle", "Shoot").WhenBool("Shoot", true);
  // At the flinch's end the unconditional exit to Idle is open too; this one, listed first, takes
  // a soldier still told to shoot straight back to the loop.
  c->AddTransition("GetHit", "Shoot").AfterExitTime(1.0f).WhenBool("Shoot", true);
  c->AddTransition("GetHit", "Idle").AfterExitTime(1.0f);
  c->AddTransition("Shoot", "Idle").WhenBool("Shoot", false);
  c->AddTransition("Shoot", "ShootHit").WhenTrigger("GetHit");
  c->AddTransition("ShootHit", "Idle").WhenBool("Shoot", false);
  // Hits during the flinching loop wait for its end, then start it once more.
  c->AddTransition("ShootHit", "Shoot").AfterExitTime(1.0f);
  return c;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> SoldierController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = Build();
  return controller;
}

}  // namespace content
