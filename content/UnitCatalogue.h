// The unit kinds a level file may name ("soldier", "turret2", "turret4"): what each is
// made of and how it fights, checked before a level uses it.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

struct LeanGameobjectPoolRef;

namespace content {

/// One gun: where its muzzle sits (on the soldier's gun, or a turret barrel's offset on
/// the head), how its bullets fly, and the pools it shoots from.
struct WeaponBlueprint {
  glm::vec3 offset{0.0f};
  float bulletSpeed = 22.0f;  ///< world units per second
  int bulletDamage = 10;
  float bulletScale = 1.5f;   ///< width and height factor of the bullet (trail 1/15 of it)
  float range = 14.0f;        ///< flight before a bullet disappears, world units
  LeanGameobjectPoolRef* bullets = nullptr;
  LeanGameobjectPoolRef* muzzleFlashes = nullptr;
  LeanGameobjectPoolRef* shells = nullptr;  ///< optional
};

struct UnitBlueprint {
  enum class Kind { Soldier, Turret };
  std::string name;
  Kind kind = Kind::Soldier;
  bool healthSystem = true;
  int maxHealth = 60;
  float range = 12.0f;             ///< target search radius
  float rotationSpeed = 6.0f;
  float timeBetweenShots = 0.35f;  ///< turrets only
  std::vector<WeaponBlueprint> weapons;
};

class UnitCatalogue {
 public:
  /// The kind of that name, or null.
  static const UnitBlueprint* Find(const std::string& name);
  /// Adds a kind, or replaces the one of the same name (tools, tests).
  static void Register(UnitBlueprint blueprint);
  /// Back to the built-in kinds.
  static void Reset();
  /// What stops the kind from fighting, one sentence each; empty when it can fight.
  static std::vector<std::string> Problems(const UnitBlueprint& blueprint);

 private:
  static std::vector<UnitBlueprint>& All();
};

}  // namespace content
