// The physics world's Bullet objects and filters, its records and their settings. The Bullet
// world under it is DynamicsWorld.cpp; the lazy sync lives in WorldSync.cpp and
// WorldBodies.cpp, stepping and delivery in WorldStep.cpp, sweeps in WorldSweeps.cpp,
// queries in WorldQueries.cpp.
#include "engine/physics/internal/WorldImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/CompoundAlgorithm.h"
#include "engine/physics/internal/DynamicsWorld.h"
#include "engine/physics/internal/WorldHelpers.h"
#include "engine/time/GameClock.h"

namespace engine::physics_internal {

// ---------------------------------------------------------------------------------------
// Filters and helpers

namespace {

// Bodies slower than this (units/s, radians/s) for two seconds fall asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// Who may touch whom: never two parts of one body, never two static things, and solids
// only when one side is dynamic (a kinematic body pushes, but reports no contact with a
// static collider). Then the layer matrix decides.
bool PairAllowed(const ObjectInfo& a, const ObjectInfo& b) {
  if (a.ownerId == b.ownerId) return false;
  if (!a.moving && !b.moving) return false;
  if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
  return (a.collidesWith & b.layerBits) != 0;
}

class LayerFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const ObjectInfo* a = InfoOf(p0);
    const ObjectInfo* b = InfoOf(p1);
    return a && b && PairAllowed(*a, *b);
  }
};

// A compound body may hold colliders on several layers; the broadphase passes the pair when
// any of them may touch, and this decides per collider.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  const auto* a = static_cast<const ColliderRecord*>(s0->getUserPointer());
  const auto* b = static_cast<const ColliderRecord*>(s1->getUserPointer());
  if (!a || !b) return true;  // a query's probe
  return ((a->collidesWith >> b->layer) & 1u) != 0;
}

// Designers give drag as "v /= 1 + drag × step, each step"; Bullet damps by (1 - d)^step.
float DampingFor(float drag, float step) {
  if (drag <= 0.0f) return 0.0f;
  return 1.0f - std::pow(1.0f / (1.0f + drag * step), 1.0f / step);
}

}  // namespace

ColliderRecord* ColliderOf(const btCollisionObject* object, int childIndex) {
  const btCollisionShape* shape = object->getCollisionShape();
  if (shape && shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    const int n = compound->getNumChildShapes();
    if (n == 0) return nullptr;
    shape = compound->getChildShape(childIndex >= 0 && childIndex < n ? childIndex : 0);
  }
  return shape ? static_cast<ColliderRecord*>(shape->getUserPointer()) : nullptr;
}

WorldImpl::WorldImpl() {
  _config = std::make_unique<btDefaultCollisionConfiguration>();
  _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
  // A group that grows by capture touches many tiles: its pairs must not each walk every child.
  CompoundAlgorithm::Register(*_dispatcher);
  // A static collider taken out looks up its own pairs instead of walking all of them.
  _pairCache = std::make_unique<PairCache>();
  _broadphase = std::make_unique<btDbvtBroadphase>(_pairCache.get());
  _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  _world = std::make_unique<DynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get(),
                                           _bodies);
  _pairCache->SetMovingObjects(&_world->getCollisionObjectArray());
  _filter = std::make_unique<LayerFilter>();
  _world->getPairCache()->setOverlapFilterCallback(_filter.get());
  _world->setGravity(ToBt(_gravity));
  // Static colliders move only through Sync, which refreshes their bounds itself.
  _world->setForceUpdateAllAabbs(false);
  _querySphere = std::make_unique<btSphereShape>(1.0f);
  std::fill(std::begin(_matrix), std::end(_matrix), 0xFFFFFFFFu);
  gCompoundChildShapePairCallback = ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = ChildPairAllowed;
}

WorldImpl::~WorldImpl() {
  for (auto& b : _bodies) {
    if (b->inWorld) _world->removeRigidBody(b->body.get());
    if (b->component) {
      b->component->_record = nullptr;
      b->component->_world = nullptr;
    }
  }
  for (auto& c : _colliders) {
    UnhookChain(*c);  // the transforms may outlive the world
    if (c->object && c->object->getBroadphaseHandle()) RemoveObject(*c->object);
    if (c->component) {
      c->component->_record = nullptr;
      c->component->_world = nullptr;
    }
  }
  _bodies.clear();
  _colliders.clear();
}

// ---------------------------------------------------------------------------------------
// Static objects

void WorldImpl::AddStaticObject(btCollisionObject& o) {
  // As btDiscreteDynamicsWorld::addCollisionObject files it, with the same bounds and
  // filter, without the list entry.
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  o.setBroadphaseHandle(_broadphase->createProxy(lo, hi, o.getCollisionShape()->getShapeType(), &o,
                                                 btBroadphaseProxy::StaticFilter,
                                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter,
                                                 _dispatcher.get()));
}

void WorldImpl::RemoveObject(btCollisionObject& o) {
  if (o.getWorldArrayIndex() >= 0) {
    _world->removeCollisionObject(&o);
    return;
  }
  btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  if (!proxy) return;
  _broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, _dispatcher.get());
  _broadphase->destroyProxy(proxy, _dispatcher.get());
  o.setBroadphaseHandle(nullptr);
}

// ---------------------------------------------------------------------------------------
// Records

ColliderRecord* WorldImpl::AddCollider(Collider* component) {
  ColliderRecord* rec = nullptr;
  if (_freeColliders.empty()) {
    rec = &_colliderStore.emplace_back();
  } else {
    rec = _freeColliders.back();
    _freeColliders.pop_back();
  }
  rec->id = _nextId++;
  rec->component = component;
  rec->chainWatcher.record = rec;
  rec->chainWatcher.scan = &_scan;
  _colliders.push_back(rec);  // ids grow, so the list stays in creation order
  Wake(*rec, _scan);
  return rec;
}

void WorldImpl::SetColliderWanted(ColliderRecord* c, bool wanted) {
  if (wanted) {
    c->transform = c->component->transform();
    c->gameObject = c->component->gameObject();
  }
  c->wanted = wanted;
  c->needsPlace = true;
  Wake(*c, _scan);
}

void WorldImpl::ReleaseCollider(ColliderRecord* c) {
  UnhookChain(*c);  // now, while its transform still stands
  c->resting = false;
  c->component = nullptr;
  c->wanted = false;
  c->needsPlace = true;
  Wake(*c, _scan);
  ++_zombies;
  _firstZombieId = std::min(_firstZombieId, c->id);
}

BodyRecord* WorldImpl::AddBody(Rigidbody* component) {
  auto rec = std::make_unique<BodyRecord>();
  rec->id = _nextId++;
  rec->component = component;
  rec->compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, rec->compound.get(), btVector3(0.1f, 0.1f, 0.1f));
  info.m_friction = kFriction;
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  rec->body = std::make_unique<btRigidBody>(info);
  rec->info.ownerId = rec->id;
  rec->info.moving = true;
  rec->info.body = rec.get();
  SetIdentity(*rec->body, rec->info);
  _bodies.push_back(std::move(rec));
  return _bodies.back().get();
}

void WorldImpl::SetBodyWanted(BodyRecord* b, bool wanted) {
  if (wanted) {
    b->transform = b->component->transform();
    b->gameObject = b->component->gameObject();
    auto [it, added] = _bodyOf.emplace(b->gameObject, b);
    if (!added && it->second != b) {
      std::fprintf(stderr, "'%s' has a second Rigidbody; only the first one moves it\n", b->gameObject->name().c_str());
      return;
    }
  } else {
    auto it = _bodyOf.find(b->gameObject);
    if (it != _bodyOf.end() && it->second == b) _bodyOf.erase(it);
  }
  b->wanted = wanted;
  b->dirty = true;
  _ownersDirty = true;
}

void WorldImpl::ReleaseBody(BodyRecord* b) {
  if (b->wanted) SetBodyWanted(b, false);
  b->component = nullptr;
  ++_zombies;
}

void WorldImpl::ApplySettings(BodyRecord& b) {
  const Rigidbody& rb = *b.component;
  btRigidBody& body = *b.body;
  if (rb._isKinematic != b.kinematicBuilt) b.dirty = true;  // a change of kind waits for Sync
  const int k = rb._constraints;
  const btVector3 linear((k & FreezePositionX) ? 0.0f : 1.0f, (k & FreezePositionY) ? 0.0f : 1.0f,
                         (k & FreezePositionZ) ? 0.0f : 1.0f);
  const btVector3 angular((k & FreezeRotationX) ? 0.0f : 1.0f, (k & FreezeRotationY) ? 0.0f : 1.0f,
                          (k & FreezeRotationZ) ? 0.0f : 1.0f);
  body.setLinearFactor(linear);
  body.setAngularFactor(angular);
  body.setDamping(DampingFor(rb._drag, GameClock::kFixedDeltaTime),
                  DampingFor(rb._angularDrag, GameClock::kFixedDeltaTime));
  const bool gravityOn = rb._useGravity && !b.kinematicBuilt;
  body.setFlags(gravityOn ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(gravityOn ? ToBt(_gravity) : btVector3(0, 0, 0));
  if (b.kinematicBuilt) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    if (b.solidCount > 0) {
      body.getCollisionShape()->calculateLocalInertia(rb._mass, inertia);
    } else {
      inertia.setValue(0.1f * rb._mass, 0.1f * rb._mass, 0.1f * rb._mass);  // a unit sphere's
    }
    body.setMassProps(rb._mass, inertia);
  }
  body.updateInertiaTensor();
  // Continuous detection for solids moving more than their smallest half extent in a step.
  const bool ccd = !b.kinematicBuilt && b.solidCount > 0 && rb._collisionDetection == Rigidbody::CollisionDetection::Continuous;
  body.setCcdMotionThreshold(ccd ? b.minHalfExtent : 0.0f);
  body.setCcdSweptSphereRadius(ccd ? 0.9f * b.minHalfExtent : 0.0f);
  body.setLinearVelocity(body.getLinearVelocity() * linear);
  body.setAngularVelocity(body.getAngularVelocity() * angular);
  if (!b.kinematicBuilt) body.activate(true);
}

void WorldImpl::SetGravity(glm::vec3 g) {
  _gravity = g;
  _world->setGravity(ToBt(g));  // bodies in the world that use gravity
  for (auto& b : _bodies) {
    if (b->component) ApplySettings(*b);
  }
}

void WorldImpl::IgnoreLayerCollision(int a, int b, bool ignore) {
  const uint32_t bitA = 1u << a;
  const uint32_t bitB = 1u << b;
  if (ignore) {
    _matrix[a] &= ~bitB;
    _matrix[b] &= ~bitA;
  } else {
    _matrix[a] |= bitB;
    _matrix[b] |= bitA;
  }
  _matrixDirty = true;
}

}  // namespace engine::physics_internal
