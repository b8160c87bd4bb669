/*
 * Holds the unit blueprints by name in one shared list, which starts with the built-in kinds. Find
 * reads the list, while Register and Reset change it in place, so a pointer from Find should not
 * be kept across either call. Problems works on any blueprint by itself, and Register does not
 * call it.
 */
#include "content/UnitCatalogue.h"

#include <algorithm>

#include "content/CombatPieces.h"

namespace content {

namespace {

// Keeps pointers into the shared CombatPools object rather than copies of its pools. Speed, scale
// and range stay at the WeaponBlueprint defaults.
WeaponBlueprint Gun(glm::vec3 offset, int damage) {
  CombatPoolRefs& pools = CombatPools();
  WeaponBlueprint w;
  w.offset = offset;
  w.bulletDamage = damage;
  w.bullets = &pools.bullets;
  w.muzzleFlashes = &pools.muzzleFlashes;
  w.shells = &pools.shells;
  return w;
}

// A soldier takes six hits and fires 2.5 a second; turrets take more and fire harder, so
// one turret holds off a few soldiers for a while.
std::vector<UnitBlueprint> BuiltIn() {
  UnitBlueprint soldier;
  soldier.name = "soldier";
  soldier.kind = UnitBlueprint::Kind::Soldier;
  soldier.maxHealth = 60;
  soldier.range = 12.0f;
  soldier.rotationSpeed = 6.0f;
  soldier.weapons = {Gun({0.0f, 0.0f, 0.0f}, 10)};

  UnitBlueprint turret2;
  turret2.name = "turret2";
  turret2.kind = UnitBlueprint::Kind::Turret;
  turret2.maxHealth = 140;
  turret2.range = 13.0f;
  turret2.rotationSpeed = 4.0f;
  turret2.timeBetweenShots = 0.35f;
  turret2.weapons = {Gun({0.2f, 0.0f, 0.0f}, 8), Gun({-0.2f, 0.0f, 0.0f}, 8)};

  // Starts as a copy, so the kind, range and rotation speed follow any change to turret2. With 220
  // health it takes 22 soldier bullets of 10, against 14 for turret2.
  UnitBlueprint turret4 = turret2;
  turret4.name = "turret4";
  turret4.maxHealth = 220;
  turret4.timeBetweenShots = 0.3f;
  turret4.weapons = {Gun({0.2f, 0.12f, 0.0f}, 8), Gun({-0.2f, 0.12f, 0.0f}, 8), Gun({0.2f, -0.12f, 0.0f}, 8),
                     Gun({-0.2f, -0.12f, 0.0f}, 8)};
  return {soldier, turret2, turret4};
}

}  // namespace

std::vector<UnitBlueprint>& UnitCatalogue::All() {
  static std::vector<UnitBlueprint> all = BuiltIn();
  return all;
}

const UnitBlueprint* UnitCatalogue::Find(const std::string& name) {
  for (const UnitBlueprint& s : All()) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// Replacing in place keeps each name in the list once, so Find's first match is the only one.
void UnitCatalogue::Register(UnitBlueprint blueprint) {
  auto& all = All();
  auto it = std::find_if(all.begin(), all.end(), [&](const UnitBlueprint& s) { return s.name == blueprint.name; });
  if (it != all.end()) {
    *it = std::move(blueprint);
  } else {
    all.push_back(std::move(blueprint));
  }
}

void UnitCatalogue::Reset() { All() = BuiltIn(); }

std::vector<std::string> UnitCatalogue::Problems(const UnitBlueprint& blueprint) {
  std::vector<std::string> out;
  if (!blueprint.healthSystem) out.push_back("it has no health system, so it can never fall");
  // Checked only with a health system present, so a unit without one gets a single sentence about
  // health.
  if (blueprint.healthSystem && blueprint.maxHealth <= 0) {
    out.push_back("its maxHealth is " + std::to_string(blueprint.maxHealth) + ", expected a positive number");
  }
  if (blueprint.weapons.empty()) out.push_back("it has no weapon, so it can never shoot");
  for (size_t i = 0; i < blueprint.weapons.size(); ++i) {
    const WeaponBlueprint& w = blueprint.weapons[i];
    // Counted from 1 for the reader: weapons[0] is reported as "weapon 1".
    const std::string which = "weapon " + std::to_string(i + 1);
    if (!w.bullets) out.push_back(which + " has no bullet pool");
    if (!w.muzzleFlashes) out.push_back(which + " has no muzzle flash pool");
    // Written as a negated "greater than" so that NaN is reported along with zero and negative
    // values.
    if (!(w.bulletSpeed > 0.0f) || !(w.range > 0.0f)) out.push_back(which + " needs a positive bullet speed and range");
  }
  if (!(blueprint.range > 0.0f)) out.push_back("its target range must be positive");
  return out;
}

}  // namespace content
