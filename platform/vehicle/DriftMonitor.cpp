/*
 * Averages the sideways slip of the grounded rear wheels each physics step and compares it with a
 * limit that depends on whether a drift is already under way.
 */
#include "platform/vehicle/DriftMonitor.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleBody.h"
#include "platform/vehicle/VehicleWheel.h"

namespace platform::vehicle {

void DriftMonitor::OnPhysicsStep() {
  VehicleBody* v = GetComponent<VehicleBody>();
  if (!v) return;
  if (v->speed() <= minSpeed) {  // too slow to drift (parked cars stop here)
    drifting_ = false;
    rearSlip_ = driftAngle_ = 0.0f;
    return;
  }
  float sum = 0.0f;
  int n = 0;
  for (VehicleWheel* w : v->wheels()) {
    if (!w->isRear() || !w->grounded()) continue;
    sum += w->contact().sidewaysSlip;
    ++n;
  }
  // With no rear wheel on the ground the slip reads zero, and the n > 0 test below ends the drift.
  rearSlip_ = n > 0 ? sum / static_cast<float>(n) : 0.0f;
  Vec3 vel = v->velocity();
  float speed = glm::length(vel);
  core::Transform& t = transform();
  driftAngle_ = speed > 0.5f ? std::atan2(glm::dot(vel, t.right()), glm::dot(vel, t.forward())) * kRadToDeg : 0.0f;
  // With the default limits, a slip of 2 m/s keeps a drift going but does not start one.
  float limit = drifting_ ? releaseThreshold : slipThreshold;
  drifting_ = n > 0 && speed > minSpeed && std::fabs(rearSlip_) > limit;
}

}  // namespace platform::vehicle
