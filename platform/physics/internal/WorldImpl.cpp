// WorldImpl: the Bullet world's life and the registration of components.
// Building entries is in WorldBodies.cpp, the step in WorldSync.cpp, the
// joints in WorldJoints.cpp, the reports in WorldReports.cpp.
#include "platform/physics/internal/WorldImpl.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Joint.h"
#include "platform/physics/internal/BulletMemory.h"

namespace platform::physics::internal {

namespace {

// Pairs are made only where the world's rules allow (see ShouldPair).
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const WorldImpl& w) : world_(w) {}
  // Bullet asks this when two bounds start to overlap and keeps the pair it makes, so a later rule
  // change does not undo it. RefilterAll takes objects out and back in for that reason.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // The filter groups first (inert objects, triggers that skip the static world).
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* a = WorldImpl::EntryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    auto* b = WorldImpl::EntryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    // An object whose user pointer is not set has no entry to judge by, so it pairs with nothing.
    if (!a || !b) return false;
    return world_.ShouldPair(*a, *b);
  }

 private:
  const WorldImpl& world_;
};

// Runs the registered step actions inside Bullet's step.
class ActionAdapter : public btActionInterface {
 public:
  explicit ActionAdapter(WorldImpl& w) : world_(w) {}
  void updateAction(btCollisionWorld* cw, btScalar dt) override {
    auto actions = world_.stepActions;  // an action may remove itself
    // Runs in ascending id order. Since the loop walks a copy, an action removed by an earlier one
    // still runs this time, and one added here first runs at the next call.
    for (auto& [id, action] : actions) action(*world_.world, dt);
  }
  void debugDraw(btIDebugDraw*) override {}

 private:
  WorldImpl& world_;
};

}  // namespace

// The counter is raised before it is returned, so the first number is 1 and 0 is never given out.
// All callers share the one counter.
uint64_t NextSequence() {
  static uint64_t counter = 0;
  return ++counter;
}

// Opposite of gravity at unit length: (0, -9.81, 0) has length 9.81 and gives (0, 1, 0). Gravity
// of almost no length has no direction to divide out, so +Y stands in.
Vec3 WorldImpl::WorldUp() const {
  float len = glm::length(gravity);
  return len > 1e-6f ? -gravity / len : Vec3(0, 1, 0);
}

PhysicsCounts WorldImpl::Counts() const {
  PhysicsCounts c;
  if (!world) return c;
  c.objects = world->getNumCollisionObjects();
  c.broadphasePairs = broadphase->getOverlappingPairCache()->getNumOverlappingPairs();
  for (const auto& e : entries) {
    if (e->dead || !e->inWorld || !e->body) continue;
    if (e->dynamic) {
      ++c.dynamicBodies;
      // Bullet's isActive is false for sleeping bodies and those with simulation disabled; a body
      // that merely wants to sleep still counts as awake.
      if (e->body->isActive()) ++c.awakeBodies;
    }
    if (e->kind == BodyKind::Trigger && (e->moving || e->rigidbody)) ++c.movingTriggers;
  }
  return c;
}

WorldImpl::WorldImpl(core::Engine& e) : engine(e) {
  InstallBulletMemory();
  // Row a, bit b says whether layers a and b collide. With every bit set all layers collide at
  // first: for 4 and 5, LayersCollide shifts row 4 right by 5 and reads a 1.
  for (auto& m : layerMatrix) m = 0xFFFFFFFFu;
  layerNames[0] = "Default";
  layerNames[1] = "TransparentFX";
  layerNames[2] = "Ignore Raycast";
  layerNames[4] = "Water";
  layerNames[5] = "UI";
  CreateWorld();
}

// Constraints go first because they refer to bodies, then the bodies leave the world, and the
// world goes last. Components can outlive this object, so their slot and entry pointers are
// cleared on the way.
WorldImpl::~WorldImpl() {
  for (auto& j : jointSlots) {
    DestroyJoint(*j);
    if (j->joint) j->joint->slot_ = nullptr;
  }
  for (auto& s : colliderSlots)
    if (s->collider) s->collider->slot_ = nullptr;
  for (auto& e : entries) {
    RemoveFromWorld(*e);
    // Trigger and mesh entries can name a Rigidbody too, but its entry_ leads to its own Rigid
    // entry, so only that one clears the pointer.
    if (e->kind == BodyKind::Rigid && e->rigidbody && e->rigidbody->entry_ == e.get()) e->rigidbody->entry_ = nullptr;
  }
  entries.clear();
  DestroyWorld();
}

void WorldImpl::CreateWorld() {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(ToBt(gravity));
  // Only awake objects' bounds are updated by the step; the sync updates the
  // bounds of what it moves, and nothing else changes them.
  world->setForceUpdateAllAabbs(false);
  // This is one global of Bullet's, shared by all worlds in the process. Bullet calls it only for
  // contacts where an object carries the custom material callback flag.
  gContactAddedCallback = &CombineSurfaces;
  filter = std::make_unique<PairFilter>(*this);
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  actionAdapter = std::make_unique<ActionAdapter>(*this);
  world->addAction(actionAdapter.get());
  // Grows with each new world, so a value kept from before tells that the Bullet world has been
  // replaced since.
  ++generation;
}

// The reverse of CreateWorld. The world holds raw pointers to the solver, broadphase, dispatcher
// and configuration, so it must be freed before them; the filter outlives the pair cache that
// points to it.
void WorldImpl::DestroyWorld() {
  if (world) world->removeAction(actionAdapter.get());
  world.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  config.reset();
  filter.reset();
  actionAdapter.reset();
}

// ---------------------------------------------------------------- colliders

void WorldImpl::AddCollider(Collider& c) {
  if (c.slot_) return;
  std::unique_ptr<ColliderSlot> slot;
  // A spare slot is reused with all its fields reset, so nothing of its former collider carries
  // over.
  if (!spareColliderSlots.empty()) {
    slot = std::move(spareColliderSlots.back());
    spareColliderSlots.pop_back();
    *slot = ColliderSlot{};
  } else {
    slot = std::make_unique<ColliderSlot>();
  }
  slot->world = this;
  slot->collider = &c;
  c.slot_ = slot.get();
  colliderSlots.push_back(std::move(slot));
  structureDirty = true;
}

void WorldImpl::RemoveCollider(Collider& c, bool report) {
  ColliderSlot* s = c.slot_;
  if (!s) return;
  bool wasUnloading = unloading;
  // Raised only around QueueExitsFor to keep it silent, then put back to its earlier value, so a
  // removal during a scene unload does not end the unloading state.
  if (!report) unloading = true;
  QueueExitsFor(c);
  unloading = wasUnloading;
  Detach(*s);
  c.slot_ = nullptr;
  // A set slot_ means the slot is in this list, so the search finds it. Moving the pointer to the
  // spares keeps the record alive; erasing the emptied place keeps the others in order.
  auto at = std::find_if(colliderSlots.begin(), colliderSlots.end(), [&](auto& p) { return p.get() == s; });
  spareColliderSlots.push_back(std::move(*at));
  colliderSlots.erase(at);
  structureDirty = true;
}

void WorldImpl::ColliderShapeChanged(Collider& c) {
  ColliderSlot* s = c.slot_;
  if (!s) return;
  // The whole entry is rebuilt, since a Rigid entry's compound shape holds the other colliders of
  // the body as well.
  if (s->entry) s->entry->needsBuild = true;
  s->needsResolve = true;  // a trigger flag change moves it to another kind
  structureDirty = true;
}

// ---------------------------------------------------------------- bodies

void WorldImpl::AddRigidbody(Rigidbody& rb) {
  if (rb.entry_) return;
  BodyEntry* e = NewEntry(BodyKind::Rigid, rb.sequence_);
  e->rigidbody = &rb;
  rb.entry_ = e;
  structureDirty = true;
  // Colliders at or below it may now belong to it.
  rb.gameObject().GetComponentsInChildren<Collider>(collidersBelow, true);
  for (auto* c : collidersBelow)
    if (c->slot_) c->slot_->needsResolve = true;
}

void WorldImpl::RemoveRigidbody(Rigidbody& rb) {
  BodyEntry* e = rb.entry_;
  if (!e) return;
  // The motion lives in the Bullet body while there is one, so it is copied to the component
  // before the entry is given up.
  if (e->body) {
    rb.velocity_ = FromBt(e->body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(e->body->getAngularVelocity());
    rb.sleeping_ = e->body->getActivationState() == ISLAND_SLEEPING;
  }
  for (ColliderSlot* s : e->children) {
    s->entry = nullptr;
    s->child = -1;
    s->attached = nullptr;
    s->needsResolve = true;
  }
  e->children.clear();
  // Triggers and meshes that named it as their body look again.
  for (auto& s : colliderSlots)
    if (s->attached == &rb) {
      // The body's own children had `attached` cleared above, so this finds only colliders with
      // entries of their own. Those entries live on and must not keep a pointer to the leaving
      // component.
      s->needsResolve = true;
      if (s->entry) s->entry->rigidbody = nullptr;
      s->attached = nullptr;
    }
  rb.entry_ = nullptr;
  e->rigidbody = nullptr;
  KillEntry(e);
  structureDirty = true;
}

void WorldImpl::RigidbodyChanged(Rigidbody& rb) {
  if (!rb.entry_) return;
  // The body and its shapes stay; the entry only has to leave the world and enter it again.
  rb.entry_->needsReadd = true;
  structureDirty = true;
}

void WorldImpl::RefilterAll() {
  for (auto& e : entries)
    if (!e->dead) e->needsReadd = true;
  structureDirty = true;
}

// ---------------------------------------------------------------- scenes

void WorldImpl::SceneUnloading() {
  // Stays set until SceneLoaded clears it. The pair lists are emptied too, so no later report is
  // made from colliders of the old scene.
  unloading = true;
  queuedExits.Clear();
  triggerPairs.clear();
  contactPairs.clear();
}

void WorldImpl::SceneLoaded() {
  // Survivors leave the old world and enter a new one.
  for (auto& j : jointSlots) DestroyJoint(*j);
  for (auto& e : entries) {
    if (e->kind == BodyKind::Rigid && e->rigidbody && e->body) {
      e->rigidbody->velocity_ = FromBt(e->body->getLinearVelocity());
      e->rigidbody->angularVelocity_ = FromBt(e->body->getAngularVelocity());
    }
    RemoveFromWorld(*e);
    // The body is freed only after it has left the old world. The entry itself stays, and
    // needsBuild has a new body made for it, with the velocities saved above kept in the
    // component.
    e->body.reset();
    e->needsBuild = true;
  }
  DestroyWorld();
  CreateWorld();
  queuedExits.Clear();
  triggerPairs.clear();
  contactPairs.clear();
  unloading = false;
  structureDirty = true;
  // The joint slots survive but their constraints were destroyed above, so they have to be built
  // again on the new bodies.
  jointsDirty = true;
}

}  // namespace platform::physics::internal
