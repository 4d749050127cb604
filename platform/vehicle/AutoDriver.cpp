/*
 * Works out one full set of controls per physics step and writes it to the vehicle. Decide takes
 * the cases in order: no target, backing up, arrived, then normal driving. The stuck and reverse
 * timers carry over between steps and switch it from driving to backing up.
 */
#include "platform/vehicle/AutoDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/vehicle/VehicleBody.h"

namespace platform::vehicle {

void AutoDriver::SetTarget(core::Transform* t) {
  target = core::RefTo(t);
  arrived_ = false;
  stuckFor_ = 0.0f;
  reverseLeft_ = 0.0f;
}

// Brakes while rolling, then holds on the handbrake (the brake pedal would
// start reversing at a standstill).
VehicleControls AutoDriver::Hold(const VehicleBody& v, float steer) {
  VehicleControls c;
  c.brake = std::fabs(v.forwardSpeed()) > 1.0f ? 1.0f : 0.0f;
  c.handbrake = 1.0f;
  c.steer = steer;
  return c;
}

void AutoDriver::OnPhysicsStep() {
  VehicleBody* v = GetComponent<VehicleBody>();
  if (!v) return;
  v->Write(*this, Decide(*v));
}

VehicleControls AutoDriver::Decide(const VehicleBody& v) {
  float dt = core::Time::fixedDeltaTime();
  core::Transform* goal = target.get();
  if (!goal) {
    arrived_ = false;
    return Hold(v, 0.0f);
  }
  core::Transform& self = transform();
  Vec3 local = self.InverseTransformPoint(goal->position());
  float distance = std::sqrt(local.x * local.x + local.z * local.z);
  float angle = std::atan2(local.x, local.z) * kRadToDeg;  // + to the right
  float speed = v.forwardSpeed();
  // With a maxSteerAngle of 30, a target 15 degrees to the right gives 0.5; the lower bound of 1
  // prevents a division by zero.
  float steer = std::clamp(angle / std::max(v.maxSteerAngle, 1.0f), -1.0f, 1.0f);

  if (reverseLeft_ > 0.0f) {
    reverseLeft_ -= dt;
    VehicleControls back;
    back.throttle = -0.7f;
    back.steer = reverseSteer_;
    return back;
  }

  arrived_ = distance < stopDistance;
  if (arrived_) {
    stuckFor_ = 0.0f;
    return Hold(v, steer);
  }

  float wanted = cruiseSpeed;
  if (std::fabs(angle) > sharpTurnAngle) wanted = std::min(wanted, cornerSpeed);
  if (distance < slowDistance) {
    float f = std::clamp((distance - stopDistance) / std::max(slowDistance - stopDistance, 0.1f), 0.0f, 1.0f);
    // With the default settings, 11 metres from the target gives f = 0.5 and a wanted speed of 2 +
    // 12 * 0.5 = 8 m/s.
    wanted = std::min(wanted, 2.0f + (cruiseSpeed - 2.0f) * f);
  }
  VehicleControls c;
  c.steer = steer;
  // Between the wanted speed and 1.5 m/s above it neither pedal is used, so the car coasts instead
  // of switching back and forth. The least throttle, 0.25, is still enough to count as pushing
  // below.
  if (speed < wanted) {
    c.throttle = std::clamp((wanted - speed) * 0.4f, 0.25f, 1.0f);
  } else if (speed > wanted + 1.5f) {
    c.brake = std::clamp((speed - wanted) * 0.25f, 0.1f, 1.0f);
  }

  // Pushing without moving: stuck against something.
  if (c.throttle > 0.2f && std::fabs(speed) < 0.4f)
    stuckFor_ += dt;
  else
    stuckFor_ = 0.0f;
  if (stuckFor_ > stuckTime) {
    stuckFor_ = 0.0f;
    reverseLeft_ = reverseTime;
    // Backing up on the opposite lock swings the nose toward the target's side.
    reverseSteer_ = steer >= 0.0f ? -1.0f : 1.0f;
  }
  return c;
}

}  // namespace platform::vehicle
