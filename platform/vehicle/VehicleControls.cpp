/*
 * Makes adjusted copies of a control value and leaves the value it is called on unchanged.
 */
#include "platform/vehicle/VehicleControls.h"

#include <algorithm>
#include <cmath>

namespace platform::vehicle {

namespace {

float Clean(float v, float lo, float hi) {
  // The finite test comes first because std::clamp passes a NaN through; an infinite input also
  // becomes 0, not the nearer limit.
  return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}

}  // namespace

VehicleControls VehicleControls::Clamped() const {
  VehicleControls c;
  c.throttle = Clean(throttle, -1.0f, 1.0f);
  c.brake = Clean(brake, 0.0f, 1.0f);
  c.handbrake = Clean(handbrake, 0.0f, 1.0f);
  c.steer = Clean(steer, -1.0f, 1.0f);
  c.yaw = Clean(yaw, -1.0f, 1.0f);
  c.pitch = Clean(pitch, -1.0f, 1.0f);
  c.boost = boost;
  return c;
}

VehicleControls VehicleControls::Parked() const {
  VehicleControls c;
  c.handbrake = 1.0f;
  c.steer = steer;
  return c;
}

}  // namespace platform::vehicle
