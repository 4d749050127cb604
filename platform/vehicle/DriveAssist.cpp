#include "platform/vehicle/DriveAssist.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleBody.h"
#include "platform/vehicle/VehicleSystem.h"

namespace platform::vehicle {

physics::Rigidbody* DriveAssist::rigidbody() const {
  if (physics::Rigidbody* rb = body_.get()) return rb;
  physics::Rigidbody* rb = GetComponent<physics::Rigidbody>();
  body_ = core::RefTo(rb);
  return rb;
}

VehicleBody* DriveAssist::vehicle() const {
  if (VehicleBody* v = vehicle_.get()) return v;
  VehicleBody* v = GetComponent<VehicleBody>();
  vehicle_ = core::RefTo(v);
  return v;
}

void DriveAssist::OnPhysicsStep() {
  physics::Rigidbody* rb = rigidbody();
  VehicleBody* v = vehicle();
  if (!rb || !v || rb->isKinematic() || rb->IsSleeping()) return;
  core::Transform& t = transform();
  Vec3 up = t.up();
  Vec3 w = rb->angularVelocity();
  int grounded = v->groundedWheels();
  if (grounded > 0) {
    float s = v->speed();
    if (downforce > 0.0f && s > 1.0f) rb->AddForce(-up * (downforce * s * s));
    // Nothing is pushed while the body is at rest by the physics' own
    // measure (below its sleep speeds): every push restarts its sleep clock,
    // and two cars resting on each other's springs rock at a few hundredths
    // of a radian per second for ever, so damping them kept both awake.
    // Tiny rates are left alone for the same reason.
    const bool resting = s < physics::Rigidbody::kSleepSpeed && glm::length(w) < physics::Rigidbody::kSleepAngularSpeed;
    Vec3 f = t.forward();
    float roll = glm::dot(w, f);
    if (grounded >= 2 && rollDamping > 0.0f && std::fabs(roll) > 0.01f && !resting)
      rb->AddTorque(-f * (roll * rollDamping), physics::ForceMode::Acceleration);
    return;
  }
  Vec3 worldUp = VehicleSystem::WorldUp();
  Vec3 axis = glm::cross(up, worldUp);  // length: sine of the tilt
  float tilt = std::atan2(glm::length(axis), glm::dot(up, worldUp));
  if (glm::length(axis) > 1e-5f) axis = glm::normalize(axis);
  Vec3 tiltRate = w - up * glm::dot(w, up);
  float give = 1.0f - std::clamp(std::fabs(v->controls().pitch), 0.0f, 1.0f);
  Vec3 accel = axis * (tilt * uprightAcceleration * give) - tiltRate * (airDamping * give);
  rb->AddTorque(accel, physics::ForceMode::Acceleration);
}

}  // namespace platform::vehicle
