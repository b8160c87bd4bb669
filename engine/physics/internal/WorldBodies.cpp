// The bodies' side of the sync: taking a body out of the world, rebuilding or refreshing
// its compound after its colliders changed, and following the transforms that moved it.
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldHelpers.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics_internal {

namespace {

// A compound's tree of children grows a leaf at a time and never balances itself: children
// added in rows (a level's group, built tile by tile) or along a path (the tiles a group
// captures as it goes) make it tens of levels deep at a few thousand children, and every
// child added, and every query of the tree, walks it from the top. It is rebuilt from the
// top down when it is made and whenever its children have doubled since: a pass over the
// children per doubling. (Under Bullet's default threshold of 128 the lower levels would be
// paired bottom-up, a cost that grows with the cube of their count.)
void KeepBalanced(BodyRecord& b, bool now) {
  btDbvt* tree = b.compound->getDynamicAabbTree();
  const int children = b.compound->getNumChildShapes();
  if (tree && (now || children >= 2 * b.balancedAt)) {
    tree->optimizeTopDown(8);
    b.balancedAt = children;
  }
  if (now) b.balancedAt = children;
}

}  // namespace

void WorldImpl::TakeOutOfWorld(BodyRecord& b) {
  WakeAround(b.body.get());
  _world->removeRigidBody(b.body.get());
  b.inWorld = false;
  // Drop the old shape now: the colliders' shapes may be rebuilt before the body comes back.
  b.compound = std::make_unique<btCompoundShape>();
  b.body->setCollisionShape(b.compound.get());
  b.solidCount = 0;
}

bool WorldImpl::Summarize(BodyRecord& b) {
  const uint32_t oldBits = b.info.layerBits, oldRows = b.info.collidesWith;
  float smallest = 1e30f;
  b.info.layerBits = 0;
  b.info.collidesWith = 0;
  b.solidCount = 0;
  for (ColliderRecord* c : b.colliders) {
    smallest = std::min(smallest, c->minHalfExtent);
    if (c->trigger) continue;
    ++b.solidCount;
    b.info.layerBits |= 1u << c->layer;
    b.info.collidesWith |= c->collidesWith;
  }
  b.minHalfExtent = b.colliders.empty() ? 0.5f : smallest;
  return b.info.layerBits == oldBits && b.info.collidesWith == oldRows;
}

void WorldImpl::Refresh(BodyRecord& b) {
  b.membersChanged = false;
  // The broadphase filtered this body's pairs by its old layers: it starts over.
  if (!Summarize(b)) {
    TakeOutOfWorld(b);
    Rebuild(b);
    return;
  }
  ApplySettings(b);  // with the continuous detection, which depends on the smallest half extent
  KeepBalanced(b, false);
  _world->updateSingleAabb(b.body.get());
  b.body->activate(true);
}

void WorldImpl::Reshape(BodyRecord& b) {
  b.reshaped = false;
  Summarize(b);  // the same layers; the smallest half extent, for the continuous detection
  btRigidBody& body = *b.body;
  // Its pairs' algorithms and contact points were made for the old shape: they start anew,
  // as they would for a body put back into the world.
  _broadphase->getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(), _dispatcher.get());
  ApplySettings(b);  // the mass spread over the new shape, and the continuous detection
  const btTransform pose = PoseOf(*b.transform);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  b.syncedVersion = b.transform->worldVersion();
  _world->updateSingleAabb(&body);
  for (ColliderRecord* c : b.colliders) c->syncedVersion = c->transform->worldVersion();
}

void WorldImpl::Rebuild(BodyRecord& b) {
  const bool kinematic = b.component->_isKinematic;
  Summarize(b);
  std::vector<ColliderRecord*> solids;
  for (ColliderRecord* c : b.colliders) {
    if (!c->trigger) solids.push_back(c);
  }
  b.compound = std::make_unique<btCompoundShape>(solids.size() > 8);
  btCollisionShape* shape = b.compound.get();
  if (solids.size() == 1 && NearlyEqual(solids[0]->localPose, btTransform::getIdentity())) {
    shape = solids[0]->shape.get();  // one centred collider: no compound in between
  } else {
    for (ColliderRecord* c : solids) {
      c->childIndex = b.compound->getNumChildShapes();
      b.compound->addChildShape(c->localPose, c->shape.get());
    }
  }
  KeepBalanced(b, true);
  btRigidBody& body = *b.body;
  body.setCollisionShape(shape);
  b.info.dynamic = !kinematic;

  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  b.kinematicBuilt = kinematic;
  if (kinematic) {
    body.forceActivationState(DISABLE_DEACTIVATION);  // so that it wakes what it pushes
  } else {
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
  }
  ApplySettings(b);

  const btTransform pose = PoseOf(*b.transform);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  b.syncedVersion = b.transform->worldVersion();
  _world->addRigidBody(&body);
  b.inWorld = true;
  b.dirty = false;
  b.membersChanged = false;
  b.reshaped = false;
  for (ColliderRecord* c : b.colliders) c->syncedVersion = c->transform->worldVersion();
}

void WorldImpl::FollowBodies() {
  for (auto& rec : _bodies) {
    BodyRecord& b = *rec;
    b.boundsFresh = false;
    b.triggersFresh = false;
    if (!b.inWorld) continue;
    btRigidBody& body = *b.body;
    if (b.transform->worldVersion() != b.syncedVersion) {
      // Moved by its Transform: a kinematic body glides there, a dynamic one is teleported.
      const btTransform pose = PoseOf(*b.transform);
      body.setWorldTransform(pose);
      if (!b.kinematicBuilt) {
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
      }
      // A body without colliders (a coin flying to the counter) meets nothing: its bounds
      // are left where they were instead of being re-filed at every step.
      if (!b.colliders.empty()) _world->updateSingleAabb(&body);
      b.boundsFresh = b.kinematicBuilt;
      b.syncedVersion = b.transform->worldVersion();
    }
    if (!b.kinematicBuilt) {
      b.activeBeforeStep = body.isActive();
      b.prePose = body.getWorldTransform();
    }
    if (b.colliders.size() == static_cast<size_t>(b.solidCount)) continue;
    // A body at rest (asleep, or a kinematic one left where it was) keeps its triggers where
    // they are: moving them means a trip through the broadphase each.
    const btTransform& pose = body.getWorldTransform();
    const bool still = b.triggersPlaced && pose == b.triggersPose;
    if (still && !b.triggersLag) continue;
    // A trigger that can pair with nothing lags: re-filing it would find no pair, and a
    // group's unit triggers spend most of the game out of reach of what they meet.
    const uint32_t partners = PartnerLayers(b);
    if (still) {
      b.triggersLag = false;
      for (ColliderRecord* c : b.colliders) {
        if (!c->lagging) continue;
        if (c->collidesWith & partners) {
          Follow(*c, pose);
        } else {
          b.triggersLag = true;
        }
      }
      continue;  // the step notes the others as still moving
    }
    b.triggersPose = pose;
    b.triggersPlaced = true;
    b.triggersFresh = true;
    b.triggersLag = false;
    for (ColliderRecord* c : b.colliders) {
      if (!c->trigger) continue;
      if (c->collidesWith & partners) {
        Follow(*c, pose);
        continue;
      }
      // Still among the moving, as a refresh would leave it: not filed among the still ones.
      c->lagging = true;
      c->filed = false;
      b.triggersLag = true;
      _laggingLayers |= 1u << c->layer;
      KeepMoving(*_broadphase, c->object->getBroadphaseHandle());
    }
  }
}

uint32_t WorldImpl::PartnerLayers(BodyRecord& b) {
  if (b.partnersAt == _placements) return b.partnerLayers;
  int own[32] = {};
  for (const ColliderRecord* c : b.colliders) ++own[c->layer];
  uint32_t layers = 0;
  for (int layer = 0; layer < 32; ++layer) {
    if (_placedOnLayer[layer] > own[layer]) layers |= 1u << layer;
  }
  b.partnerLayers = layers;
  b.partnersAt = _placements;
  return layers;
}

void WorldImpl::Follow(ColliderRecord& c, const btTransform& bodyPose) {
  c.object->setWorldTransform(bodyPose * c.localPose);
  _world->updateSingleAabb(c.object.get());
  c.lagging = false;
  c.filed = true;
}

void WorldImpl::CatchUpTriggers(uint32_t layers) {
  if (!(layers & _laggingLayers)) return;
  uint32_t left = 0;
  for (auto& rec : _bodies) {
    BodyRecord& b = *rec;
    if (!b.triggersLag) continue;
    b.triggersLag = false;
    for (ColliderRecord* c : b.colliders) {
      if (!c->lagging) continue;
      if ((layers >> c->layer) & 1u) {
        Follow(*c, b.body->getWorldTransform());
      } else {
        b.triggersLag = true;
        left |= 1u << c->layer;
      }
    }
  }
  _laggingLayers = left;
}

void WorldImpl::SettleBounds() {
  for (auto& b : _bodies) {
    if (!b->boundsStale) continue;
    b->boundsStale = false;
    if (b->compound) b->compound->recalculateLocalAabb();
  }
}

}  // namespace engine::physics_internal
