/*
 * Stores joint settings and passes changes to the physics world that holds the joint. OnEnable
 * registers the joint with the current world; while slot_ is set, setters reach that world through
 * Changed. With a null slot_ they just store the value.
 */
#include "platform/physics/Joint.h"

#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics {

Joint::~Joint() {
  if (slot_) slot_->world->RemoveJoint(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = core::RefTo(body);
  Changed();
}

void Joint::SetAnchor(const Vec3& local) {
  anchor_ = local;
  Changed();
}

void Joint::SetAxis(const Vec3& local) {
  axis_ = local;
  Changed();
}

void Joint::SetEnableCollision(bool enable) {
  enableCollision_ = enable;
  Changed();
}

// A joint can be registered and still not built: it has a slot but no constraint.
bool Joint::isBuilt() const {
  return slot_ && slot_->constraint != nullptr;
}

void Joint::OnEnable() {
  PhysicsWorld::Current().impl().AddJoint(*this);
}

void Joint::OnDisable() {
  if (slot_) slot_->world->RemoveJoint(*this);
}

void Joint::OnDestroyed() {
  if (slot_) slot_->world->RemoveJoint(*this);
}

void Joint::Changed() {
  if (slot_) slot_->world->JointChanged(*this);
}

void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
  useLimits_ = true;
  // The angles may come in either order: SetLimits(90, -10) stores -10 to 90.
  minAngle_ = std::min(minDegrees, maxDegrees);
  maxAngle_ = std::max(minDegrees, maxDegrees);
  Changed();
}

void HingeJoint::ClearLimits() {
  // The stored angles stay; the flag alone turns the limits off.
  useLimits_ = false;
  Changed();
}

void ConeTwistJoint::SetSpans(float swing1Degrees, float swing2Degrees, float twistDegrees) {
  swingSpan1_ = swing1Degrees;
  swingSpan2_ = swing2Degrees;
  twistSpan_ = twistDegrees;
  Changed();
}

}  // namespace platform::physics
