/*
 * Holds a body's settings and passes its changes on to the physics world. Settings live in
 * members, and where the Bullet body was configured from them the setter also calls Changed(),
 * which reaches the world through the entry pointer and does nothing without one. Velocity and
 * sleep calls write to the Bullet body at once when it is in the world, and reads fall back to the
 * stored members when it is not. Moves, forces and torques are only gathered here for the step,
 * and each raises a count shared by all bodies.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics {

using internal::FromBt;
using internal::ToBt;

namespace {
// Null when there is no entry, no Bullet body built yet, or the body is out of the world; callers
// then use the stored members.
btRigidBody* LiveBody(internal::BodyEntry* e) {
  return e && e->body && e->inWorld ? e->body.get() : nullptr;
}

// Non-finite input is refused with a log line so it never reaches Bullet.
bool Finite(const Rigidbody& rb, const Vec3& v, const char* what) {
  if (internal::IsFinite(v)) return true;
  core::Log::Line(std::string("Rigidbody on ") + rb.gameObject().name() + ": ignored a non-finite " + what);
  return false;
}
}  // namespace

Rigidbody::Rigidbody() : sequence_(internal::NextSequence()) {}

Rigidbody::~Rigidbody() {
  if (entry_) entry_->world->RemoveRigidbody(*this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Current().impl().AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
  if (entry_) entry_->world->RemoveRigidbody(*this);
}

void Rigidbody::OnDestroyed() {
  if (entry_) entry_->world->RemoveRigidbody(*this);
}

void Rigidbody::Changed() {
  if (entry_) entry_->world->RigidbodyChanged(*this);
}

void Rigidbody::SetMass(float mass) {
  mass_ = mass;
  Changed();
}
void Rigidbody::SetDrag(float drag) {
  drag_ = drag < 0.0f ? 0.0f : drag;
}
void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = drag < 0.0f ? 0.0f : drag;
}
void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  // Takes the live speeds before the mode changes. BuildEntry starts a newly made Bullet body from
  // these stored copies.
  if (btRigidBody* b = LiveBody(entry_)) {
    velocity_ = FromBt(b->getLinearVelocity());
    angularVelocity_ = FromBt(b->getAngularVelocity());
  }
  isKinematic_ = kinematic;
  sleeping_ = false;
  Changed();
}
void Rigidbody::SetDetectCollisions(bool detect) {
  if (detectCollisions_ == detect) return;
  detectCollisions_ = detect;
  if (!entry_) return;
  Changed();
  // Its trigger and mesh volumes carry the flag too.
  std::vector<Collider*>& below = entry_->world->collidersBelow;
  gameObject().GetComponentsInChildren<Collider>(below, true);
  // The search also finds colliders that belong to another body further down, so each is checked
  // against its attached body.
  for (auto* c : below)
    if (c->attachedRigidbody() == this) entry_->world->ColliderShapeChanged(*c);
}
void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  Changed();
}
void Rigidbody::SetConstraints(uint32_t constraints) {
  constraints_ = constraints;
  Changed();
}
void Rigidbody::SetCenterOfMass(const Vec3& local) {
  centerOfMass_ = local;
  if (entry_) {
    // Child shapes are placed relative to the centre of mass, so moving it needs the shape
    // rebuilt, not just the body reconfigured.
    entry_->needsBuild = true;
    Changed();
  }
}
void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
  maxAngularVelocity_ = radiansPerSecond;
}

Vec3 Rigidbody::velocity() const {
  if (btRigidBody* b = LiveBody(entry_)) return FromBt(b->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (!Finite(*this, v, "velocity")) return;
  velocity_ = v;
  // Also while kinematic: a body made dynamic this frame starts with it.
  if (btRigidBody* b = LiveBody(entry_)) {
    // The linear factor is 0 on frozen axes: with Y frozen, (3, 4, 0) reaches Bullet as (3, 0, 0).
    b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
    b->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = LiveBody(entry_)) return FromBt(b->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (!Finite(*this, w, "angular velocity")) return;
  angularVelocity_ = w;
  if (btRigidBody* b = LiveBody(entry_)) {
    b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
    b->activate(true);
  }
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  Vec3 com = position() + rotation() * centerOfMass_;
  // Adds the turning part to the linear speed: spinning at (0, 2, 0), a point 1 m along +x from
  // the centre of mass gains (0, 0, -2).
  return velocity() + glm::cross(angularVelocity(), worldPoint - com);
}

Vec3 Rigidbody::position() const {
  return transform().position();
}
Quat Rigidbody::rotation() const {
  return transform().rotation();
}
void Rigidbody::SetPosition(const Vec3& p) {
  transform().SetPosition(p);
}
void Rigidbody::SetRotation(const Quat& q) {
  transform().SetRotation(q);
}

namespace {
uint64_t pendingChanges = 0;
}  // namespace

uint64_t Rigidbody::PendingChanges() {
  return pendingChanges;
}

void Rigidbody::MovePosition(const Vec3& p) {
  if (!Finite(*this, p, "position")) return;
  ++pendingChanges;
  hasMovePosition_ = true;
  movePosition_ = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
  ++pendingChanges;
  hasMoveRotation_ = true;
  moveRotation_ = glm::normalize(q);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!Finite(*this, force, "force")) return;
  ++pendingChanges;
  // The same floor ConfigureBody gives Bullet for a mass that is not positive, so the division
  // below cannot be by zero.
  float m = mass_ > 0.0f ? mass_ : 0.001f;
  // Continuous modes gather as a force, instant ones as a speed change. With mass 2 and an input
  // of 10, Acceleration adds a force of 20 and Impulse adds a speed of 5.
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      pendingForce_ += force * m;
      break;
    case ForceMode::Impulse:
      pendingDeltaV_ += force / m;
      break;
    case ForceMode::VelocityChange:
      pendingDeltaV_ += force;
      break;
  }
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) {
  AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!Finite(*this, torque, "torque")) return;
  ++pendingChanges;
  switch (mode) {
    case ForceMode::Force:
      pendingTorque_ += torque;
      break;
    case ForceMode::Acceleration:
      // Turned into a speed change using the fixed step: 10 rad/s² over 0.02 s adds 0.2 rad/s.
      pendingDeltaW_ += torque * core::Time::fixedDeltaTime();
      break;
    case ForceMode::Impulse:
      // Kept as an impulse, because turning it into angular speed takes the inertia, which this
      // class does not hold.
      pendingAngularImpulse_ += torque;
      break;
    case ForceMode::VelocityChange:
      pendingDeltaW_ += torque;
      break;
  }
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) {
  AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  AddForce(force, mode);
  Vec3 com = position() + rotation() * centerOfMass_;
  // The lever arm runs from the centre of mass, so a force whose line passes through that point
  // adds no torque.
  AddTorque(glm::cross(worldPoint - com, force), mode);
}

void Rigidbody::Sleep() {
  sleeping_ = true;
  if (btRigidBody* b = LiveBody(entry_); b && entry_->dynamic) {
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->forceActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  sleeping_ = false;
  if (btRigidBody* b = LiveBody(entry_); b && entry_->dynamic) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
  // A body that Bullet only marks as wanting to sleep still counts as awake.
  if (btRigidBody* b = LiveBody(entry_); b && entry_->dynamic) return b->getActivationState() == ISLAND_SLEEPING;
  return sleeping_;
}

}  // namespace platform::physics
