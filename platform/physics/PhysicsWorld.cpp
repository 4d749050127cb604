/*
 * Fronts the physics implementation for the engine: it forwards steps and scene changes, and holds
 * the rules for gravity, layer names and layer filtering. Settings live in the WorldImpl that the
 * world owns; a change to the layer rules refilters the existing objects. The internal functions
 * at the end give platform code access to Bullet objects, syncing transforms first where a world
 * or body is handed out.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/internal/BulletAccess.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics {

namespace {
bool ValidLayer(int layer) {
  return layer >= 0 && layer < LayerMask::kLayerCount;
}
}  // namespace

PhysicsWorld::PhysicsWorld(core::Engine& engine) : impl_(std::make_unique<internal::WorldImpl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Current() {
  return core::Engine::Current().System<PhysicsWorld>();
}

// Checks for an engine first, so it returns null when there is none, unlike Current, which asks
// for the current engine directly.
PhysicsWorld* PhysicsWorld::Existing() {
  if (!core::Engine::HasCurrent()) return nullptr;
  return core::Engine::Current().FindSystem<PhysicsWorld>();
}

void PhysicsWorld::PhysicsStep(float fixedDeltaTime) {
  // Zero, negative and NaN steps are ignored.
  if (!(fixedDeltaTime > 0.0f)) return;
  impl_->Step(fixedDeltaTime);
}

void PhysicsWorld::SceneUnloading(int) {
  impl_->SceneUnloading();
}
void PhysicsWorld::SceneLoaded(int) {
  impl_->SceneLoaded();
}

Vec3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}

// The value is kept in impl_ even while there is no Bullet world to receive it.
void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->gravity = g;
  if (impl_->world) impl_->world->setGravity(internal::ToBt(g));  // bodies with gravity on follow
}

Vec3 PhysicsWorld::worldUp() const {
  return impl_->WorldUp();
}

void PhysicsWorld::SetWorldUp(const Vec3& up) {
  float len = glm::length(up);
  if (len < 1e-6f) {
    core::Log::Line("SetWorldUp: zero vector ignored");
    return;
  }
  float strength = glm::length(impl_->gravity);
  // Turns gravity to point against `up` and keeps its strength: gravity (0,-20,0) with up (2,0,0)
  // becomes (-20,0,0). If gravity was zero, 9.81 is used.
  SetGravity(-up / len * (strength > 0.0f ? strength : 9.81f));
}

std::string PhysicsWorld::LayerName(int layer) const {
  return ValidLayer(layer) ? impl_->layerNames[layer] : "";
}

void PhysicsWorld::SetLayerName(int layer, std::string name) {
  if (!ValidLayer(layer)) {
    core::Log::Line("SetLayerName: layer " + std::to_string(layer) + " out of range");
    return;
  }
  impl_->layerNames[layer] = std::move(name);
}

int PhysicsWorld::NameToLayer(std::string_view name) const {
  // An empty name would otherwise match the first unnamed layer.
  if (name.empty()) return -1;
  // If two layers share a name, the lower number is returned.
  for (int i = 0; i < LayerMask::kLayerCount; ++i)
    if (impl_->layerNames[i] == name) return i;
  return -1;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    core::Log::Line("IgnoreLayerCollision: layer out of range");
    return;
  }
  // Read before the matrix changes, so that a call that changes nothing skips the refilter.
  bool before = GetIgnoreLayerCollision(a, b);
  if (ignore) {
    // Both rows change together to keep the matrix symmetric: for layers 3 and 5, row 3 loses bit
    // 5 and row 5 loses bit 3.
    impl_->layerMatrix[a] &= ~LayerMask::Bit(b);
    impl_->layerMatrix[b] &= ~LayerMask::Bit(a);
  } else {
    impl_->layerMatrix[a] |= LayerMask::Bit(b);
    impl_->layerMatrix[b] |= LayerMask::Bit(a);
  }
  if (before != ignore) impl_->RefilterAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  // A layer out of range counts as not ignored.
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return !impl_->LayersCollide(a, b);
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
  return ValidLayer(layer) ? impl_->layerMatrix[layer] : 0;
}

void PhysicsWorld::IgnoreStaticSolids(int layer, bool ignore) {
  if (!ValidLayer(layer)) {
    core::Log::Line("IgnoreStaticSolids: layer out of range");
    return;
  }
  // Refiltering covers all objects, so a repeated setting stops here.
  if (IgnoresStaticSolids(layer) == ignore) return;
  if (ignore)
    impl_->ignoresStaticSolids |= LayerMask::Bit(layer);
  else
    impl_->ignoresStaticSolids &= ~LayerMask::Bit(layer);
  impl_->RefilterAll();
}

bool PhysicsWorld::IgnoresStaticSolids(int layer) const {
  return ValidLayer(layer) && (impl_->ignoresStaticSolids & LayerMask::Bit(layer)) != 0;
}

void PhysicsWorld::SyncTransforms() {
  impl_->Sync();
  impl_->RefreshTriggerBounds();
}

int PhysicsWorld::objectCount() const {
  return impl_->world ? impl_->world->getNumCollisionObjects() : 0;
}

PhysicsCounts PhysicsWorld::counts() const {
  return impl_->Counts();
}

uint64_t PhysicsWorld::generation() const {
  return impl_->generation;
}

// ---- platform access ----

namespace internal {

btDiscreteDynamicsWorld& DynamicsWorld(PhysicsWorld& world) {
  world.SyncTransforms();
  return *world.impl().world;
}

// Unlike DynamicsWorld, this does not refresh trigger bounds, so those may lag behind their
// transforms; use it where triggers do not matter.
btDiscreteDynamicsWorld& SolidsWorld(PhysicsWorld& world) {
  world.impl().Sync();
  return *world.impl().world;
}

btRigidBody* BulletBody(Rigidbody& body) {
  PhysicsWorld* w = PhysicsWorld::Existing();
  if (w) w->SyncTransforms();
  // Looked up after the sync, so the answer reflects the state the sync leaves. A body that is not
  // in the world gives null.
  BodyEntry* e = WorldImpl::EntryOf(body);
  return e && e->inWorld ? e->body.get() : nullptr;
}

Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
  BodyEntry* e = WorldImpl::EntryOf(object);
  if (!e || e->dead) return nullptr;
  // A child index has meaning for Rigid entries alone; the others pass -1.
  return e->world->ColliderOf(*e, e->kind == BodyKind::Rigid ? childIndex : -1);
}

bool IgnoredByRays(const btCollisionObject* object) {
  // Objects without an entry are ignored as well. Layers play no part here.
  BodyEntry* e = WorldImpl::EntryOf(object);
  return !e || e->dead || e->trigger || !e->collides;
}

// Returns the id that RemoveStepAction needs; ids come from a counter, so removing an action does
// not free its number for the next one.
int AddStepAction(PhysicsWorld& world, StepAction action) {
  int id = world.impl().nextActionId++;
  world.impl().stepActions.emplace(id, std::move(action));
  return id;
}

void RemoveStepAction(PhysicsWorld& world, int id) {
  world.impl().stepActions.erase(id);
}

}  // namespace internal

}  // namespace platform::physics
