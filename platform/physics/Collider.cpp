/*
 * Keeps Bullet's side of a collider in step with the component through one link, slot_, which is
 * null while no world holds the collider. OnEnable hands the collider to the current world; after
 * that, setters store their value and call ShapeChanged, which tells the world that holds the
 * slot. With a null slot_ the setters just store, so values set before enabling wait in the
 * fields. The setters of the concrete shapes take the same path.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics {

Collider::Collider() : sequence_(internal::NextSequence()) {}

Collider::~Collider() {
  if (slot_) slot_->world->RemoveCollider(*this, false);
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
  // Setting the same value again returns here and causes no shape rebuild.
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetFriction(float friction) {
  // Negative friction becomes 0; there is no upper limit.
  friction_ = std::max(friction, 0.0f);
  ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
  bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  return internal::WorldImpl::FindBody(*this);
}

// Reads the pose the Bullet body has now and does not sync first, so a transform moved since the
// last sync is not yet reflected.
Bounds Collider::bounds() const {
  Bounds b;
  b.center = transform().position();
  if (!slot_ || !slot_->entry || !slot_->entry->body || !slot_->entry->shape) return b;
  const internal::BodyEntry& e = *slot_->entry;
  btVector3 lo, hi;
  if (e.kind == internal::BodyKind::Rigid && e.compound) {
    // A child index outside the compound gives the empty box rather than another collider's
    // bounds.
    if (slot_->child < 0) return b;
    auto* compound = static_cast<const btCompoundShape*>(e.shape);
    if (slot_->child >= compound->getNumChildShapes()) return b;
    // The child's box is taken at body pose times slot_->local, so it covers this collider and not
    // the whole compound.
    compound->getChildShape(slot_->child)->getAabb(e.body->getWorldTransform() * slot_->local, lo, hi);
  } else {
    e.shape->getAabb(e.body->getWorldTransform(), lo, hi);
  }
  // Corners (1,0,0) and (3,2,2) give centre (2,1,1) and half sizes (1,1,1).
  b.center = internal::FromBt((lo + hi) * 0.5f);
  b.extents = internal::FromBt((hi - lo) * 0.5f);
  return b;
}

void Collider::OnEnable() {
  PhysicsWorld::Current().impl().AddCollider(*this);
}

void Collider::OnDisable() {
  if (slot_) slot_->world->RemoveCollider(*this);
}

void Collider::OnDestroyed() {
  if (slot_) slot_->world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (slot_) slot_->world->ColliderShapeChanged(*this);
}

// ---- the shapes' setters ----

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  direction_ = axis;
  ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ShapeChanged();
}

}  // namespace platform::physics
