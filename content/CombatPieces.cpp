/*
 * Builds the bullet and its effects in code and puts each kind into a fixed-size pool. A template
 * here is a function-local static holding a builder that assembles one copy on the object it is
 * given; the pools keep the template's address. The effects share one recipe: `Burst` fixes how
 * many particles there are and for how long, `ApplyLook` fixes how they move and fade. Pools are
 * reached through the static references of `CombatPools`, so a template can point at a pool's
 * reference before that pool exists.
 */
#include "content/CombatPieces.h"

#include <memory>

#include "content/PooledEffect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/Bullet.h"
#include "game/combat/LeanGameobjectPoolRefSetter.h"
#include "game/combat/PEDestoryTimed.h"

namespace content {

using engine::GameObject;

namespace {

// The bullet's body before Launch widens it: Launch sets the x and y scale to the weapon's
// size factor (about 1.5), so the mesh and collider carry the real thickness.
constexpr glm::vec3 kBulletSize{0.07f, 0.07f, 0.5f};

// Made on the first call and shared by every bullet, so a pool of 64 adds no materials of its own;
// changing the colour on one bullet's material would change them all.
std::shared_ptr<engine::Material> BulletMaterial() {
  static std::shared_ptr<engine::Material> m = [] {
    auto mat = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
    mat->SetColor({1.0f, 0.86f, 0.35f, 1.0f});
    return mat;
  }();
  return m;
}

// One shared box for all bullets, cut to the same `kBulletSize` as the collider so that what is
// seen and what hits agree.
std::shared_ptr<engine::Mesh> BulletMesh() {
  static std::shared_ptr<engine::Mesh> mesh = engine::Mesh::CreateBox(kBulletSize);
  return mesh;
}

// A one-shot burst: no steady rate, one cycle, gone when its particles are.
engine::ParticleSystem* Burst(GameObject& go, int count, float lifetime) {
  auto* ps = go.AddComponent<engine::ParticleSystem>();
  ps->looping = false;
  ps->duration = lifetime;
  ps->emissionRate = 0.0f;
  ps->startLifetime = lifetime;
  ps->bursts = {engine::ParticleBurst{0.0f, count}};
  // The cap equals the burst, so the single burst fits whole; raising one without the other would
  // cut it short.
  ps->maxParticles = count;
  return ps;
}

void MakeEffectRoot(GameObject& root) {
  root.AddComponent<PooledEffect>();
  root.AddComponent<PEDestoryTimed>();
}

// Makes one pool object under `parent`. `prefab` and `ref` are kept by address, so both must
// outlive the pool, which is why the templates and the references are statics. The pool is not
// written to `ref` here; that is left to the setter component.
GameObject* MakePool(const char* name, engine::Transform* parent, const engine::ObjectTemplate& prefab,
                     int capacity, LeanGameobjectPoolRef& ref) {
  GameObject* go = GameObject::Create(name, parent);
  auto* pool = go->AddComponent<engine::GameObjectPool>();
  pool->prefab = &prefab;
  pool->capacity = capacity;
  // Half the capacity, rounded down: 64 bullets preload 32, 8 death bursts preload 4.
  pool->preload = capacity / 2;  // most of a fight's copies are made before the first shot
  go->AddComponent<LeanGameobjectPoolRefSetter>()->leanGameobjectPoolRef = &ref;
  return go;
}

}  // namespace

// Writes only motion, size and colour, none of the fields `Burst` sets, so the two can be called
// in either order. Shape, radius and simulation space are left to the caller.
void ApplyLook(engine::ParticleSystem* ps, const ParticleLook& look) {
  ps->startSpeed = look.speed;
  ps->startSize = look.size;
  ps->endSizeFactor = look.endSizeFactor;
  ps->shapeAngle = look.coneAngle;
  ps->gravityModifier = look.gravity;
  ps->startColor = look.startColor;
  ps->endColor = look.endColor;
}

// The flash gets its own child object because its count, lifetime and look differ from those of
// the root's system.
void AddFlash(GameObject& root, float size, float lifetime) {
  GameObject* go = GameObject::Create("Flash", root.transform());
  engine::ParticleSystem* flash = Burst(*go, 1, lifetime);
  // With speed, cone and gravity at zero the particle stays in place while it grows to 1.6 times
  // its size: a flash of 1.3 units ends at 2.08, its alpha falling from 0.95 to 0.
  ApplyLook(flash, {0.0f, size, 1.6f, 0.0f, 0.0f, {1.0f, 1.0f, 0.9f, 0.95f}, {1.0f, 0.85f, 0.5f, 0.0f}});
}

// A function-local static, so the addresses of its members stay the same for the whole run and can
// be stored in templates and components.
CombatPoolRefs& CombatPools() {
  static CombatPoolRefs refs;
  return refs;
}

const engine::ObjectTemplate& BulletTemplate() {
  static const engine::ObjectTemplate t{"Bullet", [](GameObject& root) {
    root.AddComponent<engine::MeshRenderer>(BulletMesh(), BulletMaterial());
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(0.05f);
    body->SetUseGravity(false);  // bullets fly straight
    body->SetDrag(0.0f);
    body->SetAngularDrag(0.0f);
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->SetSize(kBulletSize);
    // A trigger reports overlaps without pushing, so a bullet does not shove what it touches.
    box->SetIsTrigger(true);
    auto* trail = root.AddComponent<engine::TrailRenderer>();
    trail->time = 0.12f;
    trail->endWidth = 0.0f;
    trail->startColor = {1.0f, 0.9f, 0.55f, 0.9f};
    trail->endColor = {1.0f, 0.55f, 0.15f, 0.0f};
    trail->minVertexDistance = 0.1f;
    // Stores the address of the reference, not a pool. The bullet pool is built before the hit
    // pool, so there may be no hit pool yet when a bullet is assembled.
    root.AddComponent<Bullet>()->bulletHitFxPoolRef = &CombatPools().hitEffects;
  }};
  return t;
}

const engine::ObjectTemplate& MuzzleFlashTemplate() {
  static const engine::ObjectTemplate t{"MuzzleFlash", [](GameObject& root) {
    MakeEffectRoot(root);
    engine::ParticleSystem* ps = Burst(root, 7, 0.09f);
    // The look's values are positional: speed, size, end size factor, cone angle, gravity, start
    // and end colour. Here a spark flies 2.5 x 0.09, about 0.23 units, and shrinks from 0.28 to
    // 0.112.
    ApplyLook(ps, {2.5f, 0.28f, 0.4f, 18.0f, 0.0f, {1.0f, 0.95f, 0.6f, 1.0f}, {1.0f, 0.45f, 0.1f, 0.0f}});
    ps->simulateInWorldSpace = false;  // rides on the barrel as it turns
  }};
  return t;
}

const engine::ObjectTemplate& ShellTemplate() {
  static const engine::ObjectTemplate t{"Shell", [](GameObject& root) {
    MakeEffectRoot(root);
    // Thrown out to the right of the barrel and up, then it falls.
    GameObject* eject = GameObject::Create("Eject", root.transform());
    // The tilt sits on a child, so it is relative to whatever way the root is turned.
    eject->transform()->SetLocalRotation(engine::EulerToQuat({-55.0f, 90.0f, 0.0f}));
    ApplyLook(Burst(*eject, 1, 0.6f), {2.2f, 0.09f, 1.0f, 15.0f, 0.8f, {0.9f, 0.7f, 0.25f, 1.0f}, {0.8f, 0.6f, 0.2f, 0.0f}});
  }};
  return t;
}

const engine::ObjectTemplate& HitEffectTemplate() {
  static const engine::ObjectTemplate t{"BulletHit", [](GameObject& root) {
    MakeEffectRoot(root);
    // A tile is about 40 pixels wide on a phone: sparks of 0.45 units are a few pixels each,
    // the flash about twenty.
    engine::ParticleSystem* ps = Burst(root, 14, 0.35f);
    ps->shape = engine::ParticleShape::Sphere;
    ps->shapeRadius = 0.15f;
    // At 5 units a second for 0.35 seconds a spark gets about 1.75 units out, shrinking from 0.45
    // to 0.135.
    ApplyLook(ps, {5.0f, 0.45f, 0.3f, 25.0f, 0.8f, {1.0f, 0.85f, 0.35f, 1.0f}, {1.0f, 0.3f, 0.1f, 0.0f}});
    AddFlash(root, 1.3f, 0.14f);
  }};
  return t;
}

const engine::ObjectTemplate& DeathBurstTemplate() {
  static const engine::ObjectTemplate t{"DeathBurst", [](GameObject& root) {
    MakeEffectRoot(root);
    // The debris must stay on the root, ahead of the flash and smoke children: `DeathBurst`
    // recolours the first particle system it finds in the effect.
    engine::ParticleSystem* debris = Burst(root, 30, 0.8f);
    debris->shape = engine::ParticleShape::Sphere;
    debris->shapeRadius = 0.4f;
    // White is only the starting value; `DeathBurst` replaces both colours after spawning when the
    // unit's layer belongs to a side.
    ApplyLook(debris, {6.0f, 0.5f, 0.3f, 25.0f, 1.5f, glm::vec4(1.0f), {1.0f, 1.0f, 1.0f, 0.0f}});
    AddFlash(root, 2.6f, 0.25f);
    // Dark smoke puffs that swell and hang a moment.
    GameObject* smoke = GameObject::Create("Smoke", root.transform());
    engine::ParticleSystem* puffs = Burst(*smoke, 8, 0.9f);
    puffs->shape = engine::ParticleShape::Sphere;
    puffs->shapeRadius = 0.5f;
    // The slightly negative gravity lets the puffs drift upward while they grow from 0.8 to 1.76
    // units.
    ApplyLook(puffs, {1.2f, 0.8f, 2.2f, 25.0f, -0.1f, {0.2f, 0.2f, 0.22f, 0.75f}, {0.35f, 0.35f, 0.38f, 0.0f}});
  }};
  return t;
}

// Each pool is paired with its own template, size and reference; a new kind of effect needs an
// entry in all three and a call here.
GameObject* BuildCombatPools() {
  CombatPoolRefs& refs = CombatPools();
  GameObject* root = GameObject::Create("CombatPools");
  MakePool("BulletPool", root->transform(), BulletTemplate(), CombatPoolSizes::kBullets, refs.bullets);
  MakePool("MuzzleFlashPool", root->transform(), MuzzleFlashTemplate(), CombatPoolSizes::kMuzzleFlashes,
           refs.muzzleFlashes);
  MakePool("ShellPool", root->transform(), ShellTemplate(), CombatPoolSizes::kShells, refs.shells);
  MakePool("BulletHitPool", root->transform(), HitEffectTemplate(), CombatPoolSizes::kHitEffects, refs.hitEffects);
  MakePool("DeathBurstPool", root->transform(), DeathBurstTemplate(), CombatPoolSizes::kDeathBursts, refs.deathBursts);
  return root;
}

}  // namespace content
