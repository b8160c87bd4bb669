// What the fights shoot: bullets and their effects, the scene's fixed-size pools of them,
// and the process-wide pool references through which unit templates reach those pools.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ObjectTemplate.h"
#include "game/combat/LeanGameobjectPoolRef.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace content {

/// The reference assets, one per pool; they outlive every scene (the setters in each new
/// gameplay scene fill them again).
struct CombatPoolRefs {
  LeanGameobjectPoolRef bullets;
  LeanGameobjectPoolRef muzzleFlashes;
  LeanGameobjectPoolRef shells;
  LeanGameobjectPoolRef hitEffects;
  LeanGameobjectPoolRef deathBursts;
};
CombatPoolRefs& CombatPools();

/// Pool sizes: the most of each thing ever alive. Nothing is given back, so a full pool
/// hands out its oldest again; each size covers the busiest fight of the designed levels
/// (about 20 shots a second, a bullet living under a second) with room to spare.
struct CombatPoolSizes {
  static constexpr int kBullets = 64;
  static constexpr int kMuzzleFlashes = 24;
  static constexpr int kShells = 32;
  static constexpr int kHitEffects = 24;
  static constexpr int kDeathBursts = 8;
};

/// How the particles of an effect fly and fade.
struct ParticleLook {
  float speed = 3.0f;
  float size = 0.3f;
  float endSizeFactor = 1.0f;  ///< size at the end of a particle's life, times `size`
  float coneAngle = 25.0f;     ///< degrees around the effect's forward axis
  float gravity = 0.0f;        ///< times the world's gravity
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
};
void ApplyLook(engine::ParticleSystem* ps, const ParticleLook& look);
/// A white flash under `root` that swells and fades at once (one particle of `size` world
/// units): what makes a small burst read on a phone.
void AddFlash(engine::GameObject& root, float size, float lifetime);

/// A small elongated glowing box on a gravity-free rigid body with a trigger collider, a
/// trail and a Bullet (hit effects from CombatPools().hitEffects).
const engine::ObjectTemplate& BulletTemplate();
/// A short burst of sparks that rides on the barrel.
const engine::ObjectTemplate& MuzzleFlashTemplate();
/// A brass speck thrown out sideways that falls away.
const engine::ObjectTemplate& ShellTemplate();
/// Sparks where a bullet hit, around a white flash.
const engine::ObjectTemplate& HitEffectTemplate();
/// A unit's fall: debris in its side's colour (set by DeathBurst) around a bright flash.
const engine::ObjectTemplate& DeathBurstTemplate();

/// The five pools with their reference setters, under one "CombatPools" object of the
/// scene being built. Call it before anything that can shoot wakes: the setters fill the
/// references when the build closes.
engine::GameObject* BuildCombatPools();

}  // namespace content
