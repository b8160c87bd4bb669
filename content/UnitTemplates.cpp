/*
 * Assembles units from primitive shapes below a tile. BuildUnit makes a root with a TeamTint, lets
 * BuildSoldier or BuildTurret add the fighter below it, then ties tint and death burst to the
 * fighter. The builders hand the parts that take the side's colour to the tint, and hang the
 * health bar on the root, beside the fighter, so that it does not turn with it. A blueprint
 * without a health system gets no collider, bar, smoke or burst. UnitTemplate wraps the same path
 * for spawning a unit by name.
 */
#include "content/UnitTemplates.h"

#include <deque>
#include <memory>

#include "content/ArenaPieces.h"
#include "content/Billboard.h"
#include "content/CombatPieces.h"
#include "content/DeathBurst.h"
#include "content/DeathSmoke.h"
#include "content/SoldierAnimator.h"
#include "content/TeamTint.h"
#include "content/UnitCatalogue.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextComponent.h"
#include "game/combat/HealthSystem.h"
#include "game/combat/SingleBulletWeapon.h"
#include "game/combat/Solider.h"
#include "game/combat/Turret.h"
#include "game/combat/Unit_AE.h"

namespace content {

using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;

namespace {

// Makes a new opaque material per call, so recolouring one leaves the others as they were.
std::shared_ptr<engine::Material> Lit(glm::vec3 rgb) {
  auto m = std::make_shared<engine::Material>(engine::Shader::Find("Lit"));
  m->SetColor(glm::vec4(rgb, 1.0f));
  return m;
}

}  // namespace

// The materials are made on the first call, not at program start, and later calls return the same
// set by reference. The initialisers follow the field order of UnitMaterials: cloth, skin, gun
// metal, steel, leather.
UnitMaterials& UnitLookMaterials() {
  static UnitMaterials m{Lit({0.36f, 0.42f, 0.26f}), Lit({0.93f, 0.78f, 0.62f}), Lit({0.16f, 0.16f, 0.19f}),
                         Lit({0.56f, 0.59f, 0.64f}), Lit({0.24f, 0.22f, 0.2f})};
  return m;
}

namespace {

const UnitMaterials& Mats() { return UnitLookMaterials(); }

// Position and scale are in the parent's space. The renderer is returned so that the caller can
// pass it to the tint or turn it.
engine::MeshRenderer* Part(const char* name, Transform* parent, PrimitiveType shape, glm::vec3 position,
                           glm::vec3 scale, const std::shared_ptr<engine::Material>& material) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(position);
  go->transform()->SetLocalScale(scale);
  return go->AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(shape), material);
}

// A Part with a local rotation, given as Euler angles in degrees.
engine::MeshRenderer* Turned(const char* name, Transform* parent, PrimitiveType shape, glm::vec3 position,
                             glm::vec3 euler, glm::vec3 scale, const std::shared_ptr<engine::Material>& material) {
  engine::MeshRenderer* r = Part(name, parent, shape, position, scale, material);
  r->transform()->SetLocalRotation(engine::EulerToQuat(euler));
  return r;
}

// The cast is unchecked: `go` must have been made with CreateWith<RectTransform>.
engine::RectTransform* Rect(GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }

// A muzzle with its weapon: forward is the direction of fire.
void AddWeapon(Transform* parent, glm::vec3 muzzle, const WeaponBlueprint& w) {
  // No rotation is set here, so the muzzle fires along the forward of the gun or barrel it hangs
  // on and follows its motion.
  GameObject* go = GameObject::Create("Muzzle", parent);
  go->transform()->SetLocalPosition(muzzle);
  auto* weapon = go->AddComponent<SingleBulletWeapon>();
  weapon->bulletSpawnPoint = go->transform();
  weapon->bulletPoolRef = w.bullets;
  weapon->muzzleFlashPoolref = w.muzzleFlashes;
  weapon->bulletShellPoolRef = w.shells;
  weapon->bulletSpeed = w.bulletSpeed;
  weapon->bulletDamage = w.bulletDamage;
  weapon->bulletscale = w.bulletScale;
  weapon->range = w.range;
}

// Returns null when the blueprint has no health system, and then adds no collider either; callers
// use the null to leave out what depends on health.
HealthSystem* AddHealth(GameObject* fighter, const UnitBlueprint& blueprint, glm::vec3 size) {
  if (!blueprint.healthSystem) return nullptr;
  // What target queries and bullets meet; a trigger, so it never pushes tiles or groups.
  auto* box = fighter->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  // The fighter's origin is at its feet, so the box is raised by half its height: a soldier's box
  // is 1.6 high, centred at 0.8, and spans 0 to 1.6.
  box->SetCenter({0.0f, size.y * 0.5f, 0.0f});
  box->SetIsTrigger(true);
  auto* health = fighter->AddComponent<HealthSystem>();
  health->maxHealth = blueprint.maxHealth;
  return health;
}

// The soldier: boots and legs, a belt, a torso with a backpack, arms forward to a rifle,
// a head under a wide helmet. Big, simple shapes so the figure reads at phone size: the
// helmet's dome and brim, the pack behind and the rifle ahead. Torso, arms and helmet take
// the side's colour. The model pivots at the feet, so the fall tips it over onto its back.
GameObject* BuildSoldier(GameObject* root, const UnitBlueprint& blueprint, TeamTint* tint) {
  const UnitMaterials& m = Mats();
  GameObject* fighter = GameObject::Create("Soldier", root->transform());
  GameObject* model = GameObject::Create("Model", fighter->transform());
  Transform* mt = model->transform();
  // Parts not passed through this keep their plain material colour.
  auto tinted = [&](engine::MeshRenderer* r) { tint->parts.emplace_back(r); };
  // The side is -1 or 1 and mirrors the x positions. With unit boxes the parts overlap a little,
  // so no gaps show: boot 0 to 0.12, leg 0.11 to 0.63, belt 0.59 to 0.69, torso 0.68 to 1.18.
  for (float side : {-1.0f, 1.0f}) {
    Part("Boot", mt, PrimitiveType::Box, {0.12f * side, 0.06f, 0.03f}, {0.17f, 0.12f, 0.28f}, m.leather);
    Part("Leg", mt, PrimitiveType::Box, {0.12f * side, 0.37f, 0.0f}, {0.18f, 0.52f, 0.21f}, m.cloth);
  }
  Part("Belt", mt, PrimitiveType::Box, {0.0f, 0.64f, 0.0f}, {0.5f, 0.1f, 0.3f}, m.leather);
  tinted(Part("Torso", mt, PrimitiveType::Box, {0.0f, 0.93f, 0.0f}, {0.54f, 0.5f, 0.32f}, m.cloth));
  Part("Pack", mt, PrimitiveType::Box, {0.0f, 0.95f, -0.24f}, {0.42f, 0.44f, 0.18f}, m.leather);
  for (float side : {-1.0f, 1.0f}) {
    // Upper arms hang, forearms reach forward to the rifle.
    tinted(Part("Arm", mt, PrimitiveType::Box, {0.34f * side, 0.98f, 0.02f}, {0.15f, 0.34f, 0.17f}, m.cloth));
    // The 0.06 shifts both forearms towards the rifle, which is held right of the middle at x
    // 0.16: they sit at -0.16 and 0.28. The opposite yaws turn both front ends inwards.
    Turned("Forearm", mt, PrimitiveType::Box, {0.22f * side + 0.06f, 0.86f, 0.2f}, {0.0f, -35.0f * side, 0.0f},
           {0.13f, 0.13f, 0.36f}, m.cloth);
  }
  Part("Head", mt, PrimitiveType::Sphere, {0.0f, 1.32f, 0.0f}, glm::vec3(0.3f), m.skin);
  tinted(Part("Helmet", mt, PrimitiveType::Sphere, {0.0f, 1.4f, -0.01f}, {0.38f, 0.28f, 0.4f}, m.cloth));
  tinted(Part("Brim", mt, PrimitiveType::Cylinder, {0.0f, 1.36f, 0.02f}, {0.46f, 0.025f, 0.48f}, m.cloth));
  // The rifle is an object of its own, so barrel, stock, magazine and muzzles move together when
  // it is moved.
  GameObject* gun = GameObject::Create("Gun", mt);
  gun->transform()->SetLocalPosition({0.16f, 0.9f, 0.42f});  // z: SoldierAnimator's rest
  Part("Barrel", gun->transform(), PrimitiveType::Box, {0.0f, 0.0f, 0.06f}, {0.09f, 0.11f, 0.74f}, m.gunMetal);
  Part("Stock", gun->transform(), PrimitiveType::Box, {0.0f, -0.03f, -0.32f}, {0.1f, 0.16f, 0.22f}, m.leather);
  Part("Magazine", gun->transform(), PrimitiveType::Box, {0.0f, -0.12f, 0.04f}, {0.07f, 0.16f, 0.09f}, m.gunMetal);
  // The barrel's front end is at 0.06 + 0.37 = 0.43 along the gun, so a muzzle at 0.44 lies just
  // ahead of it, before the weapon's own offset.
  for (const WeaponBlueprint& w : blueprint.weapons) AddWeapon(gun->transform(), glm::vec3(0.0f, 0.02f, 0.44f) + w.offset, w);

  // The animator sits on the model, so its track paths start there, and the fighter above it stays
  // free to turn towards targets.
  auto* animator = model->AddComponent<engine::Animator>();
  animator->SetController(SoldierController());
  model->AddComponent<Unit_AE>();

  HealthSystem* health = AddHealth(fighter, blueprint, {0.9f, UnitLook::kSoldierHeight + 0.1f, 0.9f});
  // The bar goes under the root: under the fighter it would turn with it.
  if (health) BuildHealthBar(root->transform(), health);
  auto* unit = fighter->AddComponent<Solider>();
  unit->range = blueprint.range;
  unit->rotationSpeed = blueprint.rotationSpeed;
  return fighter;
}

// Grey smoke rising from the head while the turret is down.
void AddDeathSmoke(GameObject* root, Transform* head, HealthSystem* health) {
  // The emitter hangs from the head and so follows its turning, while the DeathSmoke component
  // that gets it sits on the root.
  GameObject* go = GameObject::Create("Smoke", head);
  go->transform()->SetLocalPosition({0.0f, 0.3f, 0.0f});
  go->transform()->SetLocalRotation(engine::EulerToQuat({-90.0f, 0.0f, 0.0f}));  // forward up
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  // Without this a turret would smoke from the moment it is built.
  ps->playOnAwake = false;
  // At 14 particles a second living 1.2 seconds, about 17 exist at once, which stays under the
  // limit of 24.
  ps->emissionRate = 14.0f;
  ps->startLifetime = 1.2f;
  ps->maxParticles = 24;
  ApplyLook(ps, {1.2f, 0.35f, 2.5f, 15.0f, 0.0f, {0.25f, 0.25f, 0.25f, 0.8f}, {0.5f, 0.5f, 0.5f, 0.0f}});
  auto* smoke = root->AddComponent<DeathSmoke>();
  smoke->health = health;
  smoke->smoke = ps;
}

// The turret: a stepped round base, a head that turns (a block with a dome, in the side's
// colour) and its barrels side by side (two) or in two rows (four), each with a thick
// muzzle, so the count reads at a glance.
GameObject* BuildTurret(GameObject* root, const UnitBlueprint& blueprint, TeamTint* tint) {
  const UnitMaterials& m = Mats();
  GameObject* fighter = GameObject::Create("Turret", root->transform());
  Transform* ft = fighter->transform();
  Part("Foot", ft, PrimitiveType::Cylinder, {0.0f, 0.05f, 0.0f}, {1.4f, 0.05f, 1.4f}, m.gunMetal);
  Part("Base", ft, PrimitiveType::Cylinder, {0.0f, 0.22f, 0.0f}, {1.2f, 0.14f, 1.2f}, m.steel);
  Part("Neck", ft, PrimitiveType::Cylinder, {0.0f, 0.44f, 0.0f}, {0.62f, 0.1f, 0.62f}, m.gunMetal);
  // Housing, dome, mantlet, barrels and smoke are children of the head, so turning it carries them
  // along while foot, base and neck stand still.
  GameObject* head = GameObject::Create("Head", ft);
  head->transform()->SetLocalPosition({0.0f, 0.74f, 0.0f});
  Transform* ht = head->transform();
  // With two guns the housing is 0.9 wide and the mantlet 0.8; with four they are 1.08 and 0.94.
  const float wide = blueprint.weapons.size() > 2 ? 1.2f : 1.0f;  // more guns, a broader head
  tint->parts.emplace_back(
      Part("Housing", ht, PrimitiveType::Box, {0.0f, 0.0f, -0.05f}, {0.9f * wide, 0.46f, 0.85f}, m.steel));
  tint->parts.emplace_back(Part("Dome", ht, PrimitiveType::Sphere, {0.0f, 0.2f, -0.12f}, {0.7f, 0.42f, 0.66f}, m.steel));
  Part("Mantlet", ht, PrimitiveType::Box, {0.0f, 0.0f, 0.4f}, {0.7f * wide + 0.1f, 0.4f, 0.14f}, m.gunMetal);
  // Seen from the arena camera's height, rows of barrels stack on top of each other: the
  // lower row moves out to the sides so that four barrels show as four.
  bool rows = false;
  // A single weapon with a height offset is enough to count as rows; otherwise the barrels keep
  // their x offsets unchanged.
  for (const WeaponBlueprint& w : blueprint.weapons) rows = rows || w.offset.y != 0.0f;
  for (size_t i = 0; i < blueprint.weapons.size(); ++i) {
    const WeaponBlueprint& w = blueprint.weapons[i];
    GameObject* barrel = GameObject::Create("Barrel" + std::to_string(i), ht);
    // Among rows, an offset above zero is the upper row and everything else the lower. An x offset
    // of 0.2 thus becomes 0.12 in the upper row and 0.34 in the lower.
    const float spread = !rows ? 1.0f : w.offset.y > 0.0f ? 0.6f : 1.7f;
    barrel->transform()->SetLocalPosition({w.offset.x * spread, w.offset.y, 0.55f});
    Transform* bt = barrel->transform();
    const glm::vec3 alongZ{90.0f, 0.0f, 0.0f};  // cylinders stand along Y
    // Barrel and muzzle ring are turned on their own, so the barrel object itself stays unrotated
    // and the weapon added to it fires forward, not along a cylinder's axis.
    Turned("Look", bt, PrimitiveType::Cylinder, {0.0f, 0.0f, 0.1f}, alongZ, {0.14f, 0.38f, 0.14f}, m.gunMetal);
    Turned("Muzzle", bt, PrimitiveType::Cylinder, {0.0f, 0.0f, 0.44f}, alongZ, {0.2f, 0.07f, 0.2f}, m.gunMetal);
    // The spawn point lies just ahead of the muzzle ring, so a shot starts outside the model. Here
    // the weapon's offset is already in the barrel's position and must not be added again.
    AddWeapon(bt, {0.0f, 0.0f, 0.52f}, w);
  }
  HealthSystem* health = AddHealth(fighter, blueprint, {1.4f, UnitLook::kTurretHeight + 0.1f, 1.4f});
  if (health) {
    BuildHealthBar(root->transform(), health);
    AddDeathSmoke(root, head->transform(), health);
  }
  auto* unit = fighter->AddComponent<Turret>();
  // Naming the head here lets the turret aim without turning its whole body.
  unit->rotatingPart = head->transform();
  unit->range = blueprint.range;
  unit->rotationSpeed = blueprint.rotationSpeed;
  unit->timeBetweenShots = blueprint.timeBetweenShots;
  return fighter;
}

}  // namespace

// The parent's origin should be at the unit's feet, as the bar is placed kBarHeight above it. The
// parts are made before the wiring at the end, which gives the health system the objects it shows
// and updates.
GameObject* BuildHealthBar(Transform* parent, HealthSystem* health) {
  GameObject* bar = GameObject::CreateWith<engine::RectTransform>("HealthBar", parent);
  auto* canvas = bar->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
  canvas->raycasting = false;  // only read, never pressed
  // The size is in canvas units: at the scale of 0.01 set below, 150 by 42 becomes 1.5 by 0.42 in
  // the parent's units, before the unit's own kScale.
  Rect(bar)->SetSizeDelta({150.0f, 42.0f});
  bar->transform()->SetLocalPosition({0.0f, UnitLook::kBarHeight, 0.0f});
  bar->transform()->SetLocalScale(glm::vec3(0.01f));
  bar->AddComponent<Billboard>();

  // The back is made first so that fill and number lie over it.
  GameObject* back = GameObject::CreateWith<engine::RectTransform>("Back", bar->transform());
  back->AddComponent<engine::Image>()->SetColor({0.08f, 0.08f, 0.1f, 0.85f});
  Rect(back)->SetStretch();

  GameObject* fillObject = GameObject::CreateWith<engine::RectTransform>("Fill", bar->transform());
  auto* fill = fillObject->AddComponent<engine::Image>();
  // A filled image is cut to a fraction of its width, here from the left, so the bar can shrink
  // without its rectangle being resized.
  fill->SetType(engine::Image::Type::Filled);
  fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
  fill->SetFillOrigin(engine::Image::Left);
  fill->SetColor({0.35f, 0.9f, 0.3f, 1.0f});
  Rect(fillObject)->SetStretch();
  // Comes after the stretch and makes the fill 8 units smaller than the bar each way, 142 by 34,
  // which leaves a dark frame of 4 units around it.
  Rect(fillObject)->SetSizeDelta({-8.0f, -8.0f});

  GameObject* textObject = GameObject::CreateWith<engine::RectTransform>("Value", bar->transform());
  auto* text = textObject->AddComponent<engine::TextComponent>();
  text->SetFontSize(34);
  text->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  Rect(textObject)->SetStretch();

  health->canvas = bar;
  health->lifeBar = fill;
  health->healthText = text;
  health->hideOnStart = true;  // bars over every idle unit would bury the board
  return bar;
}

GameObject* BuildUnit(Transform* tile, const UnitBlueprint& blueprint) {
  GameObject* root = GameObject::Create(blueprint.name, tile);
  // A tile's origin is at its middle, so half its height brings the unit's feet to the top face.
  root->transform()->SetLocalPosition({0.0f, ArenaLook::kTileHeight * 0.5f, 0.0f});
  // Scaling the root enlarges model, collider, muzzle offsets and health bar together, so the
  // builders work in unscaled sizes.
  root->transform()->SetLocalScale(glm::vec3(UnitLook::kScale));
  // Has to exist before the builders run, because they add their coloured parts to it; the fighter
  // can only be set once they return.
  auto* tint = root->AddComponent<TeamTint>();
  // Any kind other than Soldier is built as a turret.
  GameObject* fighter =
      blueprint.kind == UnitBlueprint::Kind::Soldier ? BuildSoldier(root, blueprint, tint) : BuildTurret(root, blueprint, tint);
  tint->healthObject = fighter;
  // Null for a blueprint without a health system; such a unit gets no death burst.
  if (auto* health = fighter->GetComponentInChildren<HealthSystem>()) {
    auto* burst = root->AddComponent<DeathBurst>();
    burst->health = health;
    // The burst keeps a pointer into the shared pools, so these must outlive the unit.
    burst->pool = &CombatPools().deathBursts;
  }
  return root;
}

// Searches the templates made so far before asking the catalogue, so a name gives the same pointer
// on every successful call.
const engine::ObjectTemplate* UnitTemplate(const std::string& name) {
  static std::deque<engine::ObjectTemplate> made;  // stable addresses
  for (const engine::ObjectTemplate& t : made) {
    if (t.name == name) return &t;
  }
  // A failed name is not remembered: if the kind is registered later, the next call finds it.
  if (!UnitCatalogue::Find(name)) return nullptr;
  // The builder holds its own copy of the name, not a blueprint pointer. The spawned root takes
  // the tile's place, so the unit becomes its child and is raised by half a tile height there too.
  made.push_back(engine::ObjectTemplate{name, [name](GameObject& root) {
    // Looked up at build time: a kind registered again later builds as registered.
    if (const UnitBlueprint* kind = UnitCatalogue::Find(name)) BuildUnit(root.transform(), *kind);
  }});
  return &made.back();
}

}  // namespace content
