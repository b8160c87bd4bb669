// A fixed-capacity pool of copies of one object template, for things the game spawns many
// times a second and never gives back (bullets, muzzle flashes, hit effects).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
struct ObjectTemplate;

/// Lives on a scene object. Copies are made lazily, up to `capacity`; once all of them are
/// out, the oldest one still out is handed out again: it hears OnDespawn, is placed and
/// hears OnSpawn, staying active throughout (OnDisable/OnEnable do not run again; the
/// hooks reset it). A copy found inactive (parked, or switched off by itself) is
/// activated. The pool never grows and a Spawn on a full pool allocates nothing.
///
/// Placement: a spawned object is re-parented to `parent` (world pose given, local scale
/// kept), or to the scene root when no parent is given, so it does not ride along with
/// the pool's object. A despawned object waits inactive under the pool's object.
/// Ownership: the pool destroys its copies when it goes; a copy destroyed by someone else
/// simply leaves the pool, and the pool makes a new one when it needs it.
class GameObjectPool : public Behaviour {
 public:
  const ObjectTemplate* prefab = nullptr;  ///< what the copies are made of; must outlive the pool
  int capacity = 16;  ///< the most copies ever alive; read at the first Spawn, fixed from then on
  int preload = 0;    ///< copies made (inactive) on the pool's first frame, at most `capacity`

  /// Hands out a copy at a world position and rotation, under `parent` (null: scene root).
  /// Null, with a message on stderr, when the pool is misconfigured.
  GameObject* Spawn(glm::vec3 position, glm::quat rotation, Transform* parent = nullptr);
  /// Hands out a copy at `position` with the pool object's own local rotation, at the root.
  GameObject* Spawn(glm::vec3 position);
  /// Takes a copy back: OnDespawn hooks, then inactive under the pool. An object that is
  /// not out from this pool is left alone (with a message when it is not ours at all).
  void Despawn(GameObject* object);

  int Total() const;    ///< copies alive now, out or waiting
  int Spawned() const;  ///< copies out now

  void Start() override;
  void OnDestroy() override;

 private:
  struct Slot {
    Ref<GameObject> object;
    bool out = false;
    int prev = -1;  // neighbours in the list of copies out, oldest first
    int next = -1;
  };
  bool Ready();
  void Reserve();
  int TakeSlot();  // a free slot, a new one, or the oldest out one (taken back); -1 if none
  void LinkOut(int slot);       // appends to the out list (newest)
  void Unlink(int slot);        // removes from the out list
  bool SlotAlive(int slot) const;
  GameObject* MakeCopy(int slot, Transform* parent, const glm::vec3* position, const glm::quat* rotation);
  void Park(GameObject* object);  // deactivated, under the pool's object

  std::vector<Slot> _slots;  // sized to capacity at first use, never resized after
  std::vector<int> _free;    // slots not out: parked copies, or copies that were destroyed
  int _made = 0;             // slots used so far; the rest have never held a copy
  int _oldest = -1;          // head and tail of the out list
  int _newest = -1;
  int _fixedCapacity = 0;    // 0 until the first use
  bool _warned = false;      // misconfiguration is said once per pool, not every frame
};

}  // namespace engine
