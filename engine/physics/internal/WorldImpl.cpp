// Index: filters and helpers · records · Sync · stepping and write-back · sweeps · delivery
// · queries.
#include "engine/physics/internal/WorldImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/time/GameClock.h"

namespace engine::physics_internal {

// ---------------------------------------------------------------------------------------
// Filters and helpers

namespace {

// Bullet multiplies the two sides' friction; this gives the designers' default of 0.6 a pair.
constexpr float kFriction = 0.7745967f;
// Bodies slower than this (units/s, radians/s) for two seconds fall asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// The longest ray a query casts; beyond it floats lose the arena's detail anyway.
constexpr float kMaxRayLength = 1e5f;

const ObjectInfo* InfoOf(const btCollisionObject* o) { return static_cast<const ObjectInfo*>(o->getUserPointer()); }
const ObjectInfo* InfoOf(const btBroadphaseProxy* p) {
  return InfoOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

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

btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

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

bool NearlyEqual(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
         std::abs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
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

// Designers give drag as "v /= 1 + drag × step, each step"; Bullet damps by (1 - d)^step.
float DampingFor(float drag, float step) {
  if (drag <= 0.0f) return 0.0f;
  return 1.0f - std::pow(1.0f / (1.0f + drag * step), 1.0f / step);
}

// The handle lists of the deliveries under way, kept between steps so that a delivery
// allocates nothing; one list per nesting level (a handler that steps physics would nest).
class TargetLists {
 public:
  std::vector<Ref<Behaviour>>& Acquire() {
    if (_depth == _lists.size()) _lists.emplace_back();
    std::vector<Ref<Behaviour>>& list = _lists[_depth++];
    list.clear();
    return list;
  }
  void Release() {
    _lists[--_depth].clear();
  }

 private:
  std::deque<std::vector<Ref<Behaviour>>> _lists;  // a deque: outer lists stay where they are
  size_t _depth = 0;
};

TargetLists& Targets() {
  static TargetLists lists;
  return lists;
}

template <class F>
void CallBehaviours(GameObject* go, const char* step, F&& call) {
  if (!go || !go->alive() || !go->activeInHierarchy()) return;
  // By handle: a handler may destroy its neighbours, or the object itself.
  struct Lease {
    std::vector<Ref<Behaviour>>& list = Targets().Acquire();
    ~Lease() { Targets().Release(); }
  } lease;
  for (const auto& c : go->components()) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) lease.list.emplace_back(b);
  }
  for (size_t i = 0; i < lease.list.size(); ++i) {
    Behaviour* b = lease.list[i].get();
    if (!b || !b->awoken() || b->destroyPending()) continue;
    try {
      if (!call(*b)) return;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s of '%s' threw: %s\n", step, go->name().c_str(), e.what());
    }
  }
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
  _broadphase = std::make_unique<btDbvtBroadphase>();
  _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                     _config.get());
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
    if (c->object && c->object->getBroadphaseHandle()) _world->removeCollisionObject(c->object.get());
    if (c->component) {
      c->component->_record = nullptr;
      c->component->_world = nullptr;
    }
  }
  _bodies.clear();
  _colliders.clear();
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
  _colliders.push_back(rec);  // ids grow, so the list stays in creation order
  return rec;
}

void WorldImpl::SetColliderWanted(ColliderRecord* c, bool wanted) {
  if (wanted) {
    c->transform = c->component->transform();
    c->gameObject = c->component->gameObject();
  }
  c->wanted = wanted;
  c->needsPlace = true;
}

void WorldImpl::ReleaseCollider(ColliderRecord* c) {
  UnhookChain(*c);  // now, while its transform still stands
  c->resting = false;
  c->component = nullptr;
  c->wanted = false;
  c->needsPlace = true;
  ++_zombies;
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
      if (version != c.syncedVersion) {
        if (c.transform->lossyScale() != c.builtScale) {
          c.needsPlace = true;
        } else if (c.owner) {
          const btTransform local = LocalPose(c, *c.owner);
          if (!NearlyEqual(local, c.localPose)) {
            if (c.trigger) {
              c.localPose = local;  // a trigger just follows at its new offset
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
  // A solid joining or leaving a body edits its compound; a capture then costs one child,
  // not a rebuild of every child and a fresh trip through the broadphase.
  if (c.placed && c.owner && !c.trigger) c.owner->membersChanged = true;
  if (c.wanted && c.pendingOwner && !c.component->isTrigger()) c.pendingOwner->membersChanged = true;
}

void WorldImpl::WakeAround(const btCollisionObject* object) {
  const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  if (!proxy) return;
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

void WorldImpl::TakeOutOfWorld(BodyRecord& b) {
  WakeAround(b.body.get());
  _world->removeRigidBody(b.body.get());
  b.inWorld = false;
  // Drop the old shape now: the colliders' shapes may be rebuilt before the body comes back.
  b.compound = std::make_unique<btCompoundShape>();
  b.body->setCollisionShape(b.compound.get());
  b.solidCount = 0;
}

void WorldImpl::Unplace(ColliderRecord& c) {
  if (!c.placed) return;
  if (c.object && c.object->getBroadphaseHandle()) {
    if (!c.owner) WakeAround(c.object.get());
    _world->removeCollisionObject(c.object.get());
  }
  if (c.owner) {
    // The shape leaves the compound before it can be freed by the next Place.
    if (!c.trigger && EditsInPlace(*c.owner)) c.owner->compound->removeChildShape(c.shape.get());
    std::erase(c.owner->colliders, &c);
  }
  c.owner = nullptr;
  c.placed = false;
}

void WorldImpl::Place(ColliderRecord& c) {
  const int layer = c.gameObject->layer();
  const glm::vec3 scale = c.transform->lossyScale();
  BuiltShape built = BuildShape(c.component->shape(), scale);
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
    auto& list = c.owner->colliders;
    list.insert(std::upper_bound(list.begin(), list.end(), &c,
                                 [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; }),
                &c);
    if (!c.trigger && EditsInPlace(*c.owner)) {
      btCompoundShape& compound = *c.owner->compound;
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
    _world->addCollisionObject(&o);
    if (!c.owner) WakeAround(&o);
  }
  c.syncedVersion = c.transform->worldVersion();
  c.placed = true;
  c.needsPlace = false;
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
  ApplySettings(b);
  const bool ccd = !b.kinematicBuilt && b.solidCount > 0;
  b.body->setCcdMotionThreshold(ccd ? b.minHalfExtent : 0.0f);
  b.body->setCcdSweptSphereRadius(ccd ? 0.9f * b.minHalfExtent : 0.0f);
  _world->updateSingleAabb(b.body.get());
  b.body->activate(true);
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
    for (ColliderRecord* c : solids) b.compound->addChildShape(c->localPose, c->shape.get());
  }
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
  // Continuous detection for solids moving more than their smallest half extent in a step.
  const bool ccd = !kinematic && b.solidCount > 0;
  body.setCcdMotionThreshold(ccd ? b.minHalfExtent : 0.0f);
  body.setCcdSweptSphereRadius(ccd ? 0.9f * b.minHalfExtent : 0.0f);

  const btTransform pose = PoseOf(*b.transform);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  b.syncedVersion = b.transform->worldVersion();
  _world->addRigidBody(&body);
  b.inWorld = true;
  b.dirty = false;
  b.membersChanged = false;
  for (ColliderRecord* c : b.colliders) c->syncedVersion = c->transform->worldVersion();
}

void WorldImpl::FollowBodies() {
  for (auto& rec : _bodies) {
    BodyRecord& b = *rec;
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
      _world->updateSingleAabb(&body);
      b.syncedVersion = b.transform->worldVersion();
    }
    if (!b.kinematicBuilt) {
      b.activeBeforeStep = body.isActive();
      b.prePose = body.getWorldTransform();
    }
    if (b.colliders.size() == static_cast<size_t>(b.solidCount)) continue;
    for (ColliderRecord* c : b.colliders) {
      if (!c->trigger) continue;
      c->object->setWorldTransform(body.getWorldTransform() * c->localPose);
      _world->updateSingleAabb(c->object.get());
    }
  }
}

void WorldImpl::FreeZombies() {
  for (auto& b : _bodies) {
    if (b->component) continue;
    if (b->inWorld) TakeOutOfWorld(*b);
    for (ColliderRecord* c : std::vector<ColliderRecord*>(b->colliders)) {
      Unplace(*c);
      c->needsPlace = true;
    }
  }
  std::erase_if(_colliders, [this](ColliderRecord* c) {
    if (c->component) return false;
    Unplace(*c);
    if (c->object && c->object->getBroadphaseHandle()) _world->removeCollisionObject(c->object.get());
    UnhookChain(*c);
    *c = ColliderRecord{};
    _freeColliders.push_back(c);
    return true;
  });
  std::erase_if(_bodies, [](const std::unique_ptr<BodyRecord>& b) { return b->component == nullptr; });
  _zombies = 0;
}

void WorldImpl::Sync() {
  const bool ownersChanged = _ownersDirty || _matrixDirty;
  _ownersDirty = false;
  _toPlace.clear();
  _checked.clear();
  for (ColliderRecord* c : _colliders) CheckCollider(*c, ownersChanged);
  if (_matrixDirty) {
    for (auto& b : _bodies) {
      if (b->wanted) b->dirty = true;
    }
    _matrixDirty = false;
  }
  for (auto& b : _bodies) {
    if (b->membersChanged && !EditsInPlace(*b)) b->dirty = true;
    if (b->inWorld && (b->dirty || !b->wanted)) TakeOutOfWorld(*b);
  }
  for (ColliderRecord* c : _toPlace) {  // in creation order, as the scan found them
    Unplace(*c);
    if (c->wanted) {
      Place(*c);
    } else {
      c->needsPlace = false;  // enabling it flags it again
    }
  }
  _toPlace.clear();
  for (auto& b : _bodies) {
    if (b->wanted && b->dirty) {
      Rebuild(*b);
    } else if (b->membersChanged && EditsInPlace(*b)) {
      Refresh(*b);
    }
  }
  for (ColliderRecord* c : _checked) UpdateResting(*c);
  _checked.clear();
  if (_zombies) FreeZombies();
  FollowBodies();
}

void WorldImpl::UpdateResting(ColliderRecord& c) {
  const bool rest = c.component && c.wanted && c.placed && !c.owner && !c.needsPlace;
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
  size_t n = 0;
  for (Transform* t = c.transform; t; t = t->parent()) ++n;
  c.chainWatches.resize(n);  // hooked only once sized: the places must not move
  size_t i = 0;
  for (Transform* t = c.transform; t; t = t->parent(), ++i) {
    c.chainWatches[i].watcher = &c.chainWatcher;
    t->AddWatch(c.chainWatches[i]);
  }
  c.watchedParentage = c.seenParentage;
}

void WorldImpl::UnhookChain(ColliderRecord& c) {
  for (TransformWatch& w : c.chainWatches) Transform::RemoveWatch(w);
  c.chainWatches.clear();
}

// ---------------------------------------------------------------------------------------
// Stepping and write-back

void WorldImpl::WriteBack() {
  for (auto& rec : _bodies) {
    BodyRecord& b = *rec;
    if (!b.inWorld || b.kinematicBuilt) continue;
    // A body that fell asleep in this step still moved in it.
    if (!b.activeBeforeStep && !b.body->isActive()) continue;
    const btTransform& t = b.body->getWorldTransform();
    b.transform->SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
    b.syncedVersion = b.transform->worldVersion();
    // The body's stamp is now the newest of all, so it is the world version of everything
    // below it: no need to walk up from each collider's (scattered) transform.
    for (ColliderRecord* c : b.colliders) c->syncedVersion = b.syncedVersion;
    if (b.activeBeforeStep && !b.colliders.empty() &&
        (t.getOrigin() - b.prePose.getOrigin()).length2() > b.minHalfExtent * b.minHalfExtent) {
      SweepFastBody(b);
    }
  }
}

void WorldImpl::Step(float seconds) {
  if (_stepping) {
    std::fprintf(stderr, "physics step requested inside a physics step: ignored\n");
    return;
  }
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
  _stepping = true;
  Sync();  // ends with FollowBodies, which notes each body's pose before the step
  _world->stepSimulation(seconds, 0, seconds);
  ++_steps;
  _sweepHits.clear();
  WriteBack();  // and sweeps the fast bodies
  _began.clear();
  _tracker.Gather(*_dispatcher, _sweepHits, _began);
  Deliver(_began);
  _began.clear();  // let go of the handles now, not at the next step
  _stepping = false;
}

// ---------------------------------------------------------------------------------------
// Sweeps: a small fast body can jump over a trigger between two steps, and Bullet's own
// continuous detection only stops solids. Such bodies sweep their colliders along the
// step's motion and report the triggers they crossed.

namespace {
class TriggerSweep : public btCollisionWorld::ConvexResultCallback {
 public:
  TriggerSweep(const ColliderRecord& self, uint32_t ownerId, std::vector<ColliderRecord*>& hits)
      : _self(self), _ownerId(ownerId), _hits(hits) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ObjectInfo* other = InfoOf(proxy);
    if (!other || other->ownerId == _ownerId) return false;
    if (!_self.trigger && !other->trigger) return false;  // solids: Bullet's own detection
    return (_self.collidesWith & other->layerBits) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    ColliderRecord* other = ColliderOf(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (other && (_self.trigger || other->trigger) && ((_self.collidesWith >> other->layer) & 1u)) {
      _hits.push_back(other);
    }
    return m_closestHitFraction;  // unchanged: every crossing counts, not only the first
  }

 private:
  const ColliderRecord& _self;
  uint32_t _ownerId;
  std::vector<ColliderRecord*>& _hits;
};
}  // namespace

void WorldImpl::SweepFastBody(const BodyRecord& b) {
  std::vector<ColliderRecord*>& hits = _sweepScratch;
  const btTransform& post = b.body->getWorldTransform();
  for (ColliderRecord* c : b.colliders) {
    if (!c->shape->isConvex()) continue;
    hits.clear();
    TriggerSweep sweep(*c, b.id, hits);
    _world->convexSweepTest(static_cast<const btConvexShape*>(c->shape.get()), b.prePose * c->localPose,
                            post * c->localPose, sweep);
    for (ColliderRecord* h : hits) _sweepHits.push_back({c, h});
  }
}

// ---------------------------------------------------------------------------------------
// Delivery

void WorldImpl::Deliver(std::vector<BeganContact>& began) {
  for (BeganContact& e : began) {
    if (e.trigger) {
      // Both sides hear it: the collider's own object, and its body's object when another.
      for (int side = 0; side < 2; ++side) {
        Ref<Collider>& self = side == 0 ? e.colliderA : e.colliderB;
        Ref<Collider>& other = side == 0 ? e.colliderB : e.colliderA;
        Ref<Rigidbody>& body = side == 0 ? e.bodyA : e.bodyB;
        if (!self || !other) break;
        Ref<GameObject> own = self->gameObject();
        Ref<GameObject> bodyObject = body ? body->gameObject() : nullptr;
        auto call = [&other](Behaviour& b) {
          if (!other) return false;
          b.OnTriggerEnter(*other);
          return true;
        };
        CallBehaviours(own.get(), "OnTriggerEnter", call);
        if (bodyObject && bodyObject != own) CallBehaviours(bodyObject.get(), "OnTriggerEnter", call);
      }
      continue;
    }
    if (!e.colliderA || !e.colliderB) continue;
    std::vector<ContactPoint> pointsB = e.pointsA;
    for (ContactPoint& p : pointsB) {
      p.normal = -p.normal;
      std::swap(p.thisCollider, p.otherCollider);
    }
    const Collision forA(e.colliderB, e.bodyB, e.receiverB, std::move(e.pointsA), e.impulseA);
    const Collision forB(e.colliderA, e.bodyA, e.receiverA, std::move(pointsB), -e.impulseA);
    auto alive = [&e] { return e.colliderA && e.colliderB; };
    CallBehaviours(e.receiverA.get(), "OnCollisionEnter", [&](Behaviour& b) {
      if (!alive()) return false;
      b.OnCollisionEnter(forA);
      return true;
    });
    CallBehaviours(e.receiverB.get(), "OnCollisionEnter", [&](Behaviour& b) {
      if (!alive()) return false;
      b.OnCollisionEnter(forB);
      return true;
    });
  }
}

// ---------------------------------------------------------------------------------------
// Queries

void WorldImpl::OverlapSphere(glm::vec3 center, float radius, int layerMask, bool hitTriggers,
                              std::vector<Ref<Collider>>& out) {
  Sync();
  _querySphere->setUnscaledRadius(std::max(radius, 1e-6f));
  btCollisionObject probe;
  probe.setCollisionShape(_querySphere.get());
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

  struct Collect : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    uint32_t mask = 0;
    bool triggers = true;
    std::vector<ColliderRecord*>& hits;
    explicit Collect(std::vector<ColliderRecord*>& h) : hits(h) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const ObjectInfo* info = InfoOf(proxy);
      return info && (triggers || !info->trigger) && (info->layerBits & mask) != 0;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      const bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
      // A compound's child arrives with its own shape; fall back on the child index.
      auto* c = static_cast<ColliderRecord*>(other->getCollisionShape()->getUserPointer());
      if (!c) c = ColliderOf(other->getCollisionObject(), probeFirst ? index1 : index0);
      if (c && c->component && cp.getDistance() <= 0.0f && ((mask >> c->layer) & 1u) && (triggers || !c->trigger)) {
        hits.push_back(c);
      }
      return 0;
    }
  } collect(_queryHits);
  _queryHits.clear();
  collect.probe = &probe;
  collect.mask = static_cast<uint32_t>(layerMask);
  collect.triggers = hitTriggers;
  _world->contactTest(&probe, collect);

  std::sort(collect.hits.begin(), collect.hits.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
  collect.hits.erase(std::unique(collect.hits.begin(), collect.hits.end()), collect.hits.end());
  for (ColliderRecord* c : collect.hits) out.emplace_back(c->component);
}

bool WorldImpl::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                        bool hitTriggers) {
  Sync();
  const float length = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + glm::normalize(direction) * length);

  struct Closest : btCollisionWorld::RayResultCallback {
    uint32_t mask = 0;
    bool triggers = true;
    ColliderRecord* collider = nullptr;
    btVector3 normal{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const ObjectInfo* info = InfoOf(proxy);
      return info && (triggers || !info->trigger) && (info->layerBits & mask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      ColliderRecord* c = ColliderOf(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
      if (!c || !c->component || !((mask >> c->layer) & 1u) || (!triggers && c->trigger)) return m_closestHitFraction;
      if (r.m_hitFraction < m_closestHitFraction) {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      }
      return m_closestHitFraction;
    }
  } closest;
  closest.mask = static_cast<uint32_t>(layerMask);
  closest.triggers = hitTriggers;
  _world->rayTest(from, to, closest);
  if (!closest.collider) return false;
  hit.collider = closest.collider->component;
  hit.rigidbody = closest.collider->owner ? closest.collider->owner->component : nullptr;
  hit.point = ToGlm(from.lerp(to, closest.m_closestHitFraction));
  hit.normal = ToGlm(closest.normal.normalized());
  hit.distance = closest.m_closestHitFraction * length;
  return true;
}

}  // namespace engine::physics_internal
