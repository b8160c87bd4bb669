// Stepping the physics world: the step, the write-back of body poses (fast bodies are swept
// in WorldSweeps.cpp), and the delivery of the contacts that began.
#include <cmath>
#include <cstdio>
#include <deque>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldHelpers.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics_internal {

namespace {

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
    // The body's stamp is now the newest of all: a collider whose chain holds nothing newer
    // is where the step left it (CheckCollider compares with the body's stamp too), so
    // the step writes nothing into the body's colliders' scattered records.
    b.syncedVersion = b.transform->worldVersion();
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
  // Still colliders that the broadphase has just filed among the still ones would have
  // their tree rebalanced a hundredth at a time over the next hundred steps: done at once,
  // as part of the level's build, rather than through the first seconds of its play.
  if (_broadphase->m_fixedleft > 0) {
    _broadphase->m_sets[1].optimizeIncremental(_broadphase->m_fixedleft);
    _broadphase->m_fixedleft = 0;
  }
  _sweepHits.clear();
  WriteBack();  // and sweeps the fast bodies
  _began.clear();
  _tracker.Gather(*_dispatcher, _sweepHits, _began);
  Deliver(_began);
  _began.clear();  // let go of the handles now, not at the next step
  _stepping = false;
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

}  // namespace engine::physics_internal
