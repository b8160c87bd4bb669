/*
 * Both default hooks leave the copy inactive, the state in which GetFromPool hands it out.
 */
#include "game/services/PoolObject.h"

#include "engine/core/GameObject.h"

namespace Tarnkit {

void PoolObject::Init() { gameObject()->SetActive(false); }

void PoolObject::Clear() { gameObject()->SetActive(false); }

}  // namespace Tarnkit
