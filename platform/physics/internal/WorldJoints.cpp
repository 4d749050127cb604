// WorldImpl: the joints. Each Joint has a slot; its Bullet constraint is
// built once both bodies are in the world (BuildJoints, from the sync) and
// dropped when either leaves or the joint changes.
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics::internal {

// Keeps the Bullet constraints in step with the joints. AddJoint and RemoveJoint hand slots in and
// out, and jointsDirty is the shared flag that asks for work. BuildJoints runs over the slots that
// have no constraint, takes a joint's frames from the current poses if it has none yet, and clears
// the flag unless a body was not ready. DestroyJoint undoes the build but keeps the frames;
// JointChanged drops those too, so the next build measures the joint anew.
void WorldImpl::AddJoint(Joint& j) {
  if (j.slot_) return;
  std::unique_ptr<JointSlot> slot;
  if (!spareJointSlots.empty()) {
    // A reused slot is wiped below, or the former joint's frames and warned flag would pass to the
    // new one.
    slot = std::move(spareJointSlots.back());
    spareJointSlots.pop_back();
    *slot = JointSlot{};
  } else {
    slot = std::make_unique<JointSlot>();
  }
  slot->world = this;
  slot->joint = &j;
  j.slot_ = slot.get();
  jointSlots.push_back(std::move(slot));
  jointsDirty = true;
}

void WorldImpl::RemoveJoint(Joint& j) {
  JointSlot* s = j.slot_;
  if (!s) return;
  DestroyJoint(*s);
  j.slot_ = nullptr;
  auto at = std::find_if(jointSlots.begin(), jointSlots.end(), [&](auto& p) { return p.get() == s; });
  // The slot is moved out before erase, which would otherwise free it. A joint with slot_ set is
  // in the list, so the search finds it.
  spareJointSlots.push_back(std::move(*at));
  jointSlots.erase(at);
}

void WorldImpl::JointChanged(Joint& j) {
  if (!j.slot_) return;
  DestroyJoint(*j.slot_);
  j.slot_->framed = false;
  jointsDirty = true;
}

void WorldImpl::DestroyJoint(JointSlot& j) {
  // Bullet's world holds a plain pointer, so the constraint leaves the world before it is freed.
  if (j.constraint && world) world->removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.a = j.b = nullptr;
  jointsDirty = true;
}

void WorldImpl::DestroyJointsOf(BodyEntry* e) {
  for (auto& j : jointSlots)
    if (j->constraint && (j->a == e || j->b == e)) DestroyJoint(*j);
}

namespace {

// A frame at `pivot` whose `primary` column is the unit axis.
btTransform AxisFrame(const btVector3& pivot, btVector3 axis, int primary) {
  if (axis.length2() < 1e-12f) axis = btVector3(1, 0, 0);
  axis.normalize();
  // The helper is y unless the axis is near y, where the cross product would shrink towards zero.
  // Axis (0,0,1) gives side (1,0,0) and third (0,1,0): the identity when primary is 2.
  btVector3 side = std::fabs(axis.y()) < 0.9f ? btVector3(0, 1, 0).cross(axis) : btVector3(1, 0, 0).cross(axis);
  side.normalize();
  btVector3 third = axis.cross(side);
  btMatrix3x3 basis;
  if (primary == 0)  // x = axis
    basis.setValue(axis.x(), side.x(), third.x(), axis.y(), side.y(), third.y(), axis.z(), side.z(), third.z());
  else  // z = axis
    basis.setValue(side.x(), third.x(), axis.x(), side.y(), third.y(), axis.y(), side.z(), third.z(), axis.z());
  return btTransform(basis, pivot);
}

}  // namespace

void WorldImpl::BuildJoints() {
  bool pending = false;
  for (auto& slot : jointSlots) {
    JointSlot& j = *slot;
    if (j.constraint) continue;
    Joint& joint = *j.joint;
    if (!joint.isActiveAndEnabled()) continue;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    if (!own) {
      if (!j.warned) core::Log::Line("Joint on " + joint.gameObject().name() + " has no Rigidbody on its object");
      j.warned = true;
      continue;
    }
    BodyEntry* ea = own->entry_;
    Rigidbody* other = joint.connectedBody();
    BodyEntry* eb = other ? other->entry_ : nullptr;
    if (!ea || !ea->body || !ea->inWorld || (other && (!eb || !eb->body || !eb->inWorld))) {
      // Keeps jointsDirty set, so a later sync tries again once both bodies are in the world.
      pending = true;
      continue;
    }
    if (!j.framed) {
      const core::Transform& t = own->transform();
      btVector3 pivot = ToBt(t.TransformPoint(joint.anchor()));
      btVector3 axis = ToBt(t.TransformDirection(joint.axis()));
      // Bullet twists a cone-twist joint about the frame's x and turns a hinge about its z.
      int primary = joint.kind() == JointKind::ConeTwist ? 0 : 2;
      btTransform frame = AxisFrame(pivot, axis, primary);
      j.frameA = ea->body->getWorldTransform().inverse() * frame;
      j.frameB = eb ? eb->body->getWorldTransform().inverse() * frame : frame;
      j.framed = true;
    }
    const btTransform& frameA = j.frameA;
    const btTransform& frameB = j.frameB;
    if (joint.kind() == JointKind::Hinge) {
      auto& h = static_cast<HingeJoint&>(joint);
      std::unique_ptr<btHingeConstraint> c =
          eb ? std::make_unique<btHingeConstraint>(*ea->body, *eb->body, frameA, frameB)
             : std::make_unique<btHingeConstraint>(*ea->body, frameA);
      if (h.useLimits()) c->setLimit(h.minAngle() * kDegToRad, h.maxAngle() * kDegToRad);
      j.constraint = std::move(c);
    } else {
      auto& ct = static_cast<ConeTwistJoint&>(joint);
      std::unique_ptr<btConeTwistConstraint> c =
          eb ? std::make_unique<btConeTwistConstraint>(*ea->body, *eb->body, frameA, frameB)
             : std::make_unique<btConeTwistConstraint>(*ea->body, frameA);
      c->setLimit(ct.swingSpan1() * kDegToRad, ct.swingSpan2() * kDegToRad, ct.twistSpan() * kDegToRad);
      j.constraint = std::move(c);
    }
    j.a = ea;
    j.b = eb;
    // Bullet's flag means the opposite: true switches off collision between the linked bodies.
    world->addConstraint(j.constraint.get(), !joint.enableCollision());
  }
  jointsDirty = pending;
}

}  // namespace platform::physics::internal
