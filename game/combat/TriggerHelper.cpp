/*
 * Passes a trigger contact on as an event when the tag matches.
 */
#include "game/combat/TriggerHelper.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void TriggerHelper::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject()->CompareTag(tagFilter)) onTrigger.Invoke();
}
