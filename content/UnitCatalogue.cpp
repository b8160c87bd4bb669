#include "content/UnitCatalogue.h"

#include <algorithm>

#include "content/CombatPieces.h"

namespace content {

namespace {

WeaponSpec Gun(glm::vec3 offset, int damage) {
  CombatPoolRefs& pools = CombatPools();
  WeaponSpec w;
  w.offset = offset;
  w.bulletDamage = damage;
  w.bullets = &pools.bullets;
  w.muzzleFlashes = &pools.muzzleFlashes;
  w.shells = &pools.shells;
  return w;
}

// A soldier takes six hits and fires 2.5 a second; turrets take more and fire harder, so
// one turret holds off a few soldiers for a while.
std::vector<UnitSpec> BuiltIn() {
  UnitSpec soldier;
  soldier.name = "soldier";
  soldier.kind = UnitSpec::Kind::Soldier;
  soldier.maxHealth = 60;
  soldier.range = 12.0f;
  soldier.rotationSpeed = 6.0f;
  soldier.weapons = {Gun({0.0f, 0.0f, 0.0f}, 10)};

  UnitSpec turret2;
  turret2.name = "turret2";
  turret2.kind = UnitSpec::Kind::Turret;
  turret2.maxHealth = 140;
  turret2.range = 13.0f;
  turret2.rotationSpeed = 4.0f;
  turret2.timeBetweenShots = 0.35f;
  turret2.weapons = {Gun({0.2f, 0.0f, 0.0f}, 8), Gun({-0.2f, 0.0f, 0.0f}, 8)};

  UnitSpec turret4 = turret2;
  turret4.name = "turret4";
  turret4.maxHealth = 220;
  turret4.timeBetweenShots = 0.3f;
  turret4.weapons = {Gun({0.2f, 0.12f, 0.0f}, 8), Gun({-0.2f, 0.12f, 0.0f}, 8), Gun({0.2f, -0.12f, 0.0f}, 8),
                     Gun({-0.2f, -0.12f, 0.0f}, 8)};
  return {soldier, turret2, turret4};
}

}  // namespace

std::vector<UnitSpec>& UnitCatalogue::All() {
  static std::vector<UnitSpec> all = BuiltIn();
  return all;
}

const UnitSpec* UnitCatalogue::Find(const std::string& name) {
  for (const UnitSpec& s : All()) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void UnitCatalogue::Register(UnitSpec spec) {
  auto& all = All();
  auto it = std::find_if(all.begin(), all.end(), [&](const UnitSpec& s) { return s.name == spec.name; });
  if (it != all.end()) {
    *it = std::move(spec);
  } else {
    all.push_back(std::move(spec));
  }
}

void UnitCatalogue::Reset() { All() = BuiltIn(); }

std::vector<std::string> UnitCatalogue::Problems(const UnitSpec& spec) {
  std::vector<std::string> out;
  if (!spec.healthSystem) out.push_back("it has no health system, so it can never fall");
  if (spec.healthSystem && spec.maxHealth <= 0) {
    out.push_back("its maxHealth is " + std::to_string(spec.maxHealth) + ", expected a positive number");
  }
  if (spec.weapons.empty()) out.push_back("it has no weapon, so it can never shoot");
  for (size_t i = 0; i < spec.weapons.size(); ++i) {
    const WeaponSpec& w = spec.weapons[i];
    const std::string which = "weapon " + std::to_string(i + 1);
    if (!w.bullets) out.push_back(which + " has no bullet pool");
    if (!w.muzzleFlashes) out.push_back(which + " has no muzzle flash pool");
    if (!(w.bulletSpeed > 0.0f) || !(w.range > 0.0f)) out.push_back(which + " needs a positive bullet speed and range");
  }
  if (!(spec.range > 0.0f)) out.push_back("its target range must be positive");
  return out;
}

}  // namespace content
