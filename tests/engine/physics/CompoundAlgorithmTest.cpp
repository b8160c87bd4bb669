// Our compound contact algorithm must be Bullet's in all but its cost: two bare Bullet
// worlds, one with Bullet's algorithm and one with ours, step the same scene (a compound
// body that gains and loses children while it glides through boxes on both sides of it in
// the broadphase's pair order) and must agree bit for bit on every pose and every contact.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/internal/CompoundAlgorithm.h"

namespace engine::physics_internal {
namespace {

struct Scenario {
  const char* name;
  int startChildren;  // over 8: the compound gets Bullet's tree of children
  bool tree;
  int removeEvery;  // every so many steps a child leaves (0: never)
};

class World {
 public:
  explicit World(bool ours) {
    _dispatcher = std::make_unique<btCollisionDispatcher>(&_config);
    if (ours) CompoundAlgorithm::Register(*_dispatcher);
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), &_broadphase, &_solver, &_config);
    _world->setGravity(btVector3(0, 0, 0));
  }
  ~World() {
    for (auto& o : _statics) _world->removeCollisionObject(o.get());
    if (_body) _world->removeRigidBody(_body.get());
  }

  void Build(const Scenario& s) {
    // Half the boxes are made before the body and half after, so that the compound is the
    // first object of some pairs and the second of others.
    for (int i = 0; i < 20; ++i) Static(i);
    _compound = std::make_unique<btCompoundShape>(s.tree);
    for (int i = 0; i < s.startChildren; ++i) AddChild();
    btVector3 inertia;
    _compound->calculateLocalInertia(1.0f, inertia);
    _body = std::make_unique<btRigidBody>(1.0f, nullptr, _compound.get(), inertia);
    _body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, -6)));
    _body->setLinearVelocity(btVector3(0.2f, 0, 2.5f));
    _body->setAngularFactor(btVector3(0, 1, 0));
    _body->setLinearFactor(btVector3(1, 0, 1));
    _body->setActivationState(DISABLE_DEACTIVATION);
    _world->addRigidBody(_body.get());
    for (int i = 20; i < 40; ++i) Static(i);
  }

  void Step(int step, const Scenario& s) {
    if (step % 7 == 3) {
      AddChild();  // a capture
      _world->updateSingleAabb(_body.get());
    }
    if (s.removeEvery && step % s.removeEvery == 0 && _compound->getNumChildShapes() > 2) {
      _compound->removeChildShapeByIndex(step % _compound->getNumChildShapes());
      _compound->recalculateLocalAabb();
    }
    _body->setLinearVelocity(btVector3(0.2f, 0, 2.5f));  // driven through the boxes it overlaps
    _world->stepSimulation(1.0f / 50.0f, 0, 1.0f / 50.0f);
  }

  // Every pose and every contact point, as raw bytes.
  std::string State() const {
    std::string out;
    auto put = [&out](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
    const btTransform& t = _body->getWorldTransform();
    put(&t, sizeof t);
    const btVector3 v = _body->getLinearVelocity();
    put(&v, sizeof v);
    for (int i = 0; i < _dispatcher->getNumManifolds(); ++i) {
      const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
      const int ids[2] = {m->getBody0()->getWorldArrayIndex(), m->getBody1()->getWorldArrayIndex()};
      put(ids, sizeof ids);
      for (int p = 0; p < m->getNumContacts(); ++p) {
        const btManifoldPoint& pt = m->getContactPoint(p);
        const int parts[2] = {pt.m_index0, pt.m_index1};
        put(parts, sizeof parts);
        put(&pt.m_positionWorldOnA, sizeof pt.m_positionWorldOnA);
        put(&pt.m_normalWorldOnB, sizeof pt.m_normalWorldOnB);
        const btScalar d = pt.getDistance(), impulse = pt.getAppliedImpulse();
        put(&d, sizeof d);
        put(&impulse, sizeof impulse);
      }
    }
    return out;
  }

  int manifolds() const { return _dispatcher->getNumManifolds(); }

 private:
  void Static(int i) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&_tile);
    const float x = static_cast<float>(i % 8) * 2.5f - 9.0f;
    const float z = static_cast<float>(i / 8) * 2.5f + static_cast<float>(i % 3) * 0.3f;
    // A little lower than the body: the two overlap in height all the way.
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(x, -0.3f, z)));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    _world->addCollisionObject(o.get());
    _statics.push_back(std::move(o));
  }
  void AddChild() {
    const int n = _compound->getNumChildShapes();
    const btVector3 at(static_cast<float>(n % 6) * 2.5f - 6.0f, 0, -static_cast<float>(n / 6) * 2.5f);
    _compound->addChildShape(btTransform(btQuaternion::getIdentity(), at), &_tile);
  }

  btDefaultCollisionConfiguration _config;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  btDbvtBroadphase _broadphase;
  btSequentialImpulseConstraintSolver _solver;
  std::unique_ptr<btDiscreteDynamicsWorld> _world;
  btBoxShape _tile{btVector3(1.2f, 0.2f, 1.2f)};
  std::unique_ptr<btCompoundShape> _compound;
  std::unique_ptr<btRigidBody> _body;
  std::vector<std::unique_ptr<btCollisionObject>> _statics;
};

TEST(CompoundAlgorithmTest, FindsTheSameContactsAsBulletsOwnStepByStep) {
  const Scenario scenarios[] = {
      {"growing group with a tree", 12, true, 0},
      {"group with a tree that also loses children", 14, true, 5},
      {"small group without a tree", 4, false, 0},
      {"small group without a tree that loses children", 6, false, 4},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    World bullet(false), ours(true);
    bullet.Build(s);
    ours.Build(s);
    int touching = 0;
    for (int step = 0; step < 300; ++step) {
      bullet.Step(step, s);
      ours.Step(step, s);
      ASSERT_EQ(bullet.State(), ours.State()) << "step " << step;
      if (bullet.manifolds() > 0) ++touching;
    }
    EXPECT_GT(touching, 60);  // the scene did meet the boxes
  }
}

}  // namespace
}  // namespace engine::physics_internal
