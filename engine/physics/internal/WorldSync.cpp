// The lazy sync of the physics world: before each step and query, the records that changed
// are (re)built and put into their bodies or the world (the bodies' side is in
// WorldBodies.cpp), and resting colliders are watched by their chains.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldHelpers.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics_internal {

namespace {

// Up to this many objects in Bullet's list, waking around a place tests each of them.
constexpr int kFewObjectsToTest = 16;

// The collider's frame in the world: its object's pose, moved to the (scaled) centre.
btTransform ColliderWorldPose(const ColliderRecord& c) {
  return btTransform(ToBt(c.transform->rotation()), ToBt(c.transform->TransformPoint(c.component->center())));
}

btTransform LocalPose(const ColliderRecord& c, const BodyRecord& body) {
  if (c.transform == body.transform) {
    return btTransform(btQuaternion::getIdentity(), ToBt(c.transform->lossyScale() * c.component->center()));
  }
  return PoseOf(*body.transform).inverse() * ColliderWorldPose(c);
}

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  float minHalfExtent;
};

BuiltShape BuildShape(const ColliderShape& d, glm::vec3 scale) {
  // Degenerate sizes (a zero scale) become tiny shapes rather than broken ones.
  constexpr float kMinExtent = 1e-4f;
  const glm::vec3 s = glm::abs(scale);
  switch (d.kind) {
    case ColliderShape::Kind::Box: {
      const glm::vec3 half = glm::max(0.5f * d.size * s, glm::vec3(kMinExtent));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      const float smallest = std::min({half.x, half.y, half.z});
      box->setMargin(std::min(0.04f, 0.5f * smallest));  // the margin lies inside the box
      return {std::move(box), smallest};
    }
    case ColliderShape::Kind::Sphere: {
      const float r = std::max(d.radius * std::max({s.x, s.y, s.z}), kMinExtent);
      return {std::make_unique<btSphereShape>(r), r};
    }
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(d.direction, 0, 2);
      const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
      const float r = std::max(d.radius * across, kMinExtent);
      const float cylinder = std::max(d.height * s[axis], 2.0f * r) - 2.0f * r;
      std::unique_ptr<btCollisionShape> capsule;
      if (axis == 0) {
        capsule = std::make_unique<btCapsuleShapeX>(r, cylinder);
      } else if (axis == 1) {
        capsule = std::make_unique<btCapsuleShape>(r, cylinder);
      } else {
        capsule = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      }
      return {std::move(capsule), r};
    }
  }
  return {std::make_unique<btSphereShape>(0.5f), 0.5f};
}

// Bullet moves the last child into the freed place: its collider learns its new index.
void RemoveChild(btCompoundShape& compound, int index) {
  compound.removeChildShapeByIndex(index);
  if (index < compound.getNumChildShapes()) {
    if (auto* moved = static_cast<ColliderRecord*>(compound.getChildShape(index)->getUserPointer())) {
      moved->childIndex = index;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Sync

BodyRecord* WorldImpl::FindOwner(const ColliderRecord& c) const {
  for (Transform* t = c.transform; t; t = t->parent()) {
    auto it = _bodyOf.find(t->gameObject());
    if (it != _bodyOf.end()) return it->second;
  }
  return nullptr;
}

void WorldImpl::CheckCollider(ColliderRecord& c, bool ownersChanged) {
  // A resting collider whose chain said nothing, and that nobody flagged, is as it was: its
  // transform (among its object's other parts, far from the records) is not even read.
  if (!ownersChanged && c.resting && !c.moved && !c.needsPlace) return;
  _checked.push_back(&c);
  if (!c.wanted) {
    if (c.placed) c.needsPlace = true;
  } else {
    // One walk up the chain answers both questions: moved, and maybe owned by another body.
    const Transform::ChainStamps stamps = c.transform->chainStamps();
    if (ownersChanged || !c.placed || stamps.parentage != c.seenParentage) {
      c.pendingOwner = FindOwner(c);
      c.seenParentage = stamps.parentage;
    }
    if (c.placed && (c.pendingOwner != c.owner || _matrixDirty)) c.needsPlace = true;
    if (c.placed && !c.needsPlace) {
      const uint64_t version = stamps.world;
      // Layer and trigger switches flag the record themselves (OnLayerChanged, SetIsTrigger).
      // Nothing newer than what this sync or its body's last write-back saw: as it was.
      if (version != c.syncedVersion && !(c.owner && version == c.owner->syncedVersion)) {
        if (c.transform->lossyScale() != c.builtScale) {
          c.needsPlace = true;
        } else if (c.owner) {
          const btTransform local = LocalPose(c, *c.owner);
          if (!NearlyEqual(local, c.localPose)) {
            if (c.trigger) {
              c.localPose = local;  // a trigger just follows at its new offset
              c.owner->triggersPlaced = false;
            } else {
              c.needsPlace = true;  // a solid changes its body's shape
            }
          }
          if (!c.needsPlace) c.syncedVersion = version;
        } else {
          UpdateOwnObject(c);
        }
      }
    }
  }
  if (!c.needsPlace) return;
  _toPlace.push_back(&c);
  if (ReshapesInPlace(c)) {
    c.owner->reshaped = true;
    return;
  }
  // A solid joining or leaving a body edits its compound; a capture then costs one child,
  // not a rebuild of every child and a fresh trip through the broadphase.
  if (c.placed && c.owner && !c.trigger) c.owner->membersChanged = true;
  if (c.wanted && c.pendingOwner && !c.component->isTrigger()) c.pendingOwner->membersChanged = true;
}

bool WorldImpl::ReshapesInPlace(const ColliderRecord& c) const {
  const BodyRecord* b = c.owner;
  if (!c.placed || !c.wanted || c.trigger || !b || b != c.pendingOwner || _matrixDirty) return false;
  if (!b->inWorld || b->dirty || b->body->getCollisionShape() != c.shape.get()) return false;
  if (c.component->isTrigger() || c.gameObject->layer() != c.layer) return false;
  // Off centre it needs a compound around it: a rebuild.
  return NearlyEqual(LocalPose(c, *b), btTransform::getIdentity());
}

void WorldImpl::WakeAround(const btCollisionObject* object) {
  const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  if (!proxy) return;
  // Only a body wakes, and every body is in Bullet's list of objects. With a few of them,
  // each one's leaf is tested against the bounds as the broadphase's walk would test it,
  // instead of walking down its trees through the thousands of still colliders; the order
  // in which they wake does not matter.
  const btCollisionObjectArray& objects = _world->getCollisionObjectArray();
  if (objects.size() <= kFewObjectsToTest) {
    const btDbvtVolume bounds = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    for (int i = 0; i < objects.size(); ++i) {
      btCollisionObject* o = objects[i];
      const auto* leafOf = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
      if (leafOf && !o->isStaticOrKinematicObject() && Intersect(leafOf->leaf->volume, bounds)) o->activate(true);
    }
    return;
  }
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* p) override {
      auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
      if (!o->isStaticOrKinematicObject()) o->activate(true);
      return true;
    }
  } waker;
  _broadphase->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, waker);
}

void WorldImpl::UpdateOwnObject(ColliderRecord& c) {
  // A static collider moved by its Transform: bodies around its old and new place wake up.
  WakeAround(c.object.get());
  c.object->setWorldTransform(ColliderWorldPose(c));
  _world->updateSingleAabb(c.object.get());
  WakeAround(c.object.get());
  c.syncedVersion = c.transform->worldVersion();
}

void WorldImpl::Unplace(ColliderRecord& c) {
  if (!c.placed) return;
  if (c.object && c.object->getBroadphaseHandle()) {
    if (!c.owner) WakeAround(c.object.get());
    RemoveObject(*c.object);
  }
  if (c.owner) {
    // The shape leaves the compound before it can be freed by the next Place.
    if (!c.trigger && EditsInPlace(*c.owner)) {
      // What rests on the body may lose its footing: woken once, around the bounds before.
      if (!c.owner->boundsStale) WakeAround(c.owner->body.get());
      btCompoundShape& compound = *c.owner->compound;
      const int n = compound.getNumChildShapes();
      if (c.childIndex >= 0 && c.childIndex < n && compound.getChildShape(c.childIndex) == c.shape.get()) {
        RemoveChild(compound, c.childIndex);
      } else {
        for (int i = n - 1; i >= 0; --i) {
          if (compound.getChildShape(i) == c.shape.get()) RemoveChild(compound, i);
        }
      }
      // The bounds shrink once per sync (SettleBounds), not once per child: each time is a
      // pass over every child, and a big group may lose many in one step.
      c.owner->boundsStale = true;
    }
    c.owner->colliders.Erase(&c);
  }
  c.childIndex = -1;
  --_placedOnLayer[c.layer];
  if (c.trigger) --_placedTriggersOnLayer[c.layer];
  c.owner = nullptr;
  c.placed = false;
}

void WorldImpl::Place(ColliderRecord& c) {
  // Its chain is watched afresh once placed: up to its (maybe new) owner, or to the root.
  UnhookChain(c);
  c.resting = false;
  const int layer = c.gameObject->layer();
  const glm::vec3 scale = c.transform->lossyScale();
  BuiltShape built = BuildShape(c.component->shape(), scale);
  BodyRecord* reshaped = c.pendingOwner;
  if (reshaped && reshaped->reshaped && reshaped->body->getCollisionShape() == c.shape.get()) {
    reshaped->body->setCollisionShape(built.shape.get());  // before the old shape goes
  }
  c.shape = std::move(built.shape);
  c.shape->setUserPointer(&c);
  c.minHalfExtent = built.minHalfExtent;
  c.builtScale = scale;
  c.layer = layer;
  c.collidesWith = _matrix[layer];
  c.trigger = c.component->isTrigger();
  c.owner = c.pendingOwner;
  if (c.owner) {
    c.localPose = LocalPose(c, *c.owner);
    c.owner->colliders.Insert(&c);
    if (c.trigger) c.owner->triggersPlaced = false;
    if (!c.trigger && EditsInPlace(*c.owner)) {
      btCompoundShape& compound = *c.owner->compound;
      c.childIndex = compound.getNumChildShapes();
      compound.addChildShape(c.localPose, c.shape.get());
      // Large compounds test their children through a tree, as Rebuild would have made them.
      if (!compound.getDynamicAabbTree() && compound.getNumChildShapes() > 8) compound.createAabbTreeFromChildren();
    }
  }
  if (c.trigger || !c.owner) {
    // Static colliders and triggers are objects of their own; a trigger on a body follows it.
    if (!c.object) c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.shape.get());
    c.info = ObjectInfo{};
    c.info.ownerId = c.owner ? c.owner->id : c.id;
    c.info.layerBits = 1u << layer;
    c.info.collidesWith = c.collidesWith;
    c.info.trigger = c.trigger;
    c.info.moving = c.owner != nullptr;
    c.info.body = c.owner;
    SetIdentity(o, c.info);
    int flags = c.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setFriction(kFriction);
    // Static things sleep so that bodies resting on them are not re-tested every step.
    o.forceActivationState(c.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    o.setWorldTransform(c.owner ? PoseOf(*c.owner->transform) * c.localPose : ColliderWorldPose(c));
    if (c.owner) {
      _world->addCollisionObject(&o);
    } else {
      AddStaticObject(o);
      WakeAround(&o);
    }
  }
  ++_placedOnLayer[c.layer];
  if (c.trigger) ++_placedTriggersOnLayer[c.layer];
  c.syncedVersion = c.transform->worldVersion();
  c.placed = true;
  c.needsPlace = false;
}

void WorldImpl::FreeZombies() {
  for (auto& b : _bodies) {
    if (b->component) continue;
    if (b->inWorld) TakeOutOfWorld(*b);
    for (ColliderRecord* c : std::vector<ColliderRecord*>(b->colliders.items())) {
      Unplace(*c);
      c->needsPlace = true;
    }
  }
  std::erase_if(_scan, [](const ColliderRecord* c) { return c->component == nullptr; });
  _scanKept = _scan.size();
  // In creation order, from the oldest released one: the thousands made before it are
  // passed by, not walked (a level's released colliders are mostly its newest).
  const auto firstZombie =
      std::lower_bound(_colliders.begin(), _colliders.end(), _firstZombieId,
                       [](const ColliderRecord* c, uint32_t id) { return c->id < id; });
  _colliders.erase(std::remove_if(firstZombie, _colliders.end(),
                                  [this](ColliderRecord* c) {
                                    if (c->component) return false;
                                    Unplace(*c);
                                    if (c->object && c->object->getBroadphaseHandle()) RemoveObject(*c->object);
                                    UnhookChain(*c);
                                    *c = ColliderRecord{};
                                    _freeColliders.push_back(c);
                                    return true;
                                  }),
                   _colliders.end());
  _firstZombieId = UINT32_MAX;
  SettleBounds();
  std::erase_if(_bodies, [](const std::unique_ptr<BodyRecord>& b) { return b->component == nullptr; });
  _zombies = 0;
}

void WorldImpl::Sync() {
  const bool ownersChanged = _ownersDirty || _matrixDirty;
  _ownersDirty = false;
  _toPlace.clear();
  _checked.clear();
  if (ownersChanged) {
    for (ColliderRecord* c : _colliders) CheckCollider(*c, true);
  } else {
    // A body moved by its Transform (not by the step) may have been scaled: its parts look.
    for (auto& b : _bodies) {
      if (!b->inWorld || b->transform->worldVersion() == b->syncedVersion) continue;
      for (ColliderRecord* c : b->colliders) {
        c->moved = true;
        Wake(*c, _scan);
      }
    }
    // In creation order, as a scan of every record would meet them: the list kept from the
    // last sync is in order, and what woke since is merged in.
    auto byId = [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; };
    const auto woken = _scan.begin() + static_cast<std::ptrdiff_t>(std::min(_scanKept, _scan.size()));
    if (woken != _scan.end()) {
      std::sort(woken, _scan.end(), byId);
      _scanMerged.clear();
      std::merge(_scan.begin(), woken, woken, _scan.end(), std::back_inserter(_scanMerged), byId);
      _scan.swap(_scanMerged);
    }
    for (ColliderRecord* c : _scan) CheckCollider(*c, false);
  }
  if (_matrixDirty) {
    for (auto& b : _bodies) {
      if (b->wanted) b->dirty = true;
    }
    _matrixDirty = false;
  }
  for (auto& b : _bodies) {
    if (b->membersChanged && !EditsInPlace(*b)) b->dirty = true;
    if (b->inWorld && (b->dirty || !b->wanted)) TakeOutOfWorld(*b);
    if (b->reshaped) {
      b->reshaped = b->inWorld;  // a body going out and back in is rebuilt whole
      if (b->reshaped) WakeAround(b->body.get());  // what rests on it may fall as it shrinks
    }
  }
  // What may pair with a body's triggers is counted again.
  if (!_toPlace.empty() || _zombies) ++_placements;
  for (ColliderRecord* c : _toPlace) {  // in creation order, as the scan found them
    Unplace(*c);
    c->lagging = false;
    c->filed = false;  // filed by the placing, without the margin a refresh adds
    if (c->wanted) {
      Place(*c);
    } else {
      c->needsPlace = false;  // enabling it flags it again
    }
  }
  _toPlace.clear();
  SettleBounds();
  for (auto& b : _bodies) {
    if (b->wanted && b->dirty) {
      Rebuild(*b);
    } else if (b->membersChanged && EditsInPlace(*b)) {
      Refresh(*b);
    } else if (b->reshaped) {
      Reshape(*b);
    }
  }
  for (ColliderRecord* c : _checked) UpdateResting(*c);
  // Only what does not rest is looked at again, until something wakes it.
  for (ColliderRecord* c : _scan) c->inScan = false;
  _scan.clear();
  for (ColliderRecord* c : _checked) {
    if (!c->resting) Wake(*c, _scan);
  }
  _scanKept = _scan.size();
  _checked.clear();
  if (_zombies) FreeZombies();
  FollowBodies();
}

void WorldImpl::UpdateResting(ColliderRecord& c) {
  const bool rest = c.component && c.wanted && c.placed && !c.needsPlace;
  if (rest && (!c.resting || c.watchedParentage != c.seenParentage)) {
    HookChain(c);
  } else if (!rest && c.resting) {
    UnhookChain(c);
  }
  c.resting = rest;
  c.moved = false;
}

void WorldImpl::HookChain(ColliderRecord& c) {
  UnhookChain(c);
  // A body's part watches its chain up to the body only: the body moves every step, which
  // changes nothing of the part's place in it (and a body moved otherwise wakes its parts).
  const Transform* end = c.owner ? c.owner->transform : nullptr;
  size_t n = 0;
  for (Transform* t = c.transform; t && t != end; t = t->parent()) ++n;
  c.chainWatches.resize(n);  // hooked only once sized: the places must not move
  size_t i = 0;
  for (Transform* t = c.transform; i < n; t = t->parent(), ++i) {
    c.chainWatches[i].watcher = &c.chainWatcher;
    t->AddWatch(c.chainWatches[i]);
  }
  c.watchedParentage = c.seenParentage;
}

void WorldImpl::UnhookChain(ColliderRecord& c) {
  for (TransformWatch& w : c.chainWatches) Transform::RemoveWatch(w);
  c.chainWatches.clear();
}

}  // namespace engine::physics_internal
