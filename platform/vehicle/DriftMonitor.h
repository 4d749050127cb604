#pragma once
// Tells when its vehicle drifts: the grounded rear wheels (those behind the
// root) slide sideways faster than `slipThreshold` m/s on average while the
// vehicle moves faster than `minSpeed`; once drifting, the flag holds until
// the slide falls under `releaseThreshold`. Also reports the drift angle
// between the heading and the direction of travel.
//
// Hooks: OnPhysicsStep. Expects a VehicleBody on its object.
#include "platform/core/Component.h"

namespace platform::vehicle {

class DriftMonitor : public core::Component {
 public:
  static void Describe(core::TypeBuilder<DriftMonitor>& t) { t.Name("DriftMonitor"); }

  float minSpeed = 5.0f;          // m/s
  float slipThreshold = 2.5f;     // m/s
  float releaseThreshold = 1.5f;  // m/s

  bool drifting() const { return drifting_; }
  // Degrees between the heading and the velocity (+ sliding to the right).
  float driftAngle() const { return driftAngle_; }
  // Mean sideways slide of the grounded rear wheels, m/s (+ to the right).
  float rearSlip() const { return rearSlip_; }

  void OnPhysicsStep() override;

 private:
  bool drifting_ = false;
  float driftAngle_ = 0.0f;
  float rearSlip_ = 0.0f;
};

}  // namespace platform::vehicle
