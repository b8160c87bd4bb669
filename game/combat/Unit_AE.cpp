/*
 * Looks the unit up once in Awake and forwards each Shoot call to it, doing nothing when there is
 * no unit.
 */
#include "game/combat/Unit_AE.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "game/combat/Unit.h"

void Unit_AE::Awake() {
  _unit = gameObject()->GetComponentInParent<Unit>(true);
  if (!_unit) std::fprintf(stderr, "Unit_AE '%s': no Unit on it or above\n", gameObject()->name().c_str());
}

Unit* Unit_AE::unit() const { return _unit.get(); }

void Unit_AE::Shoot() {
  if (Unit* u = _unit.get()) u->Shoot();
}
