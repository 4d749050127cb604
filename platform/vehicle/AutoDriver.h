#pragma once
// Drives its vehicle toward a target transform by writing the VehicleBody's
// controls (one whole VehicleControls) every physics step while it is
// enabled; the vehicle takes them only while it names this driver as its
// controller (whoever builds a self-driving car, or lets go of one, hands
// control to it). It steers at the target,
// keeps `cruiseSpeed`, slows to `cornerSpeed` when the target lies more
// than `sharpTurnAngle` off the nose (braking if it is going faster), slows
// down over the last `slowDistance` metres and holds on the brake within
// `stopDistance` (braking, then holding on the handbrake, since the brake
// pedal reverses at a standstill). When it has pushed for `stuckTime` seconds without
// getting anywhere it backs up for `reverseTime` seconds with the wheels
// turned the other way. Without a target it holds the vehicle still the same
// way.
// Disabling it (the player takes the wheel) writes nothing more.
//
// Hooks: OnPhysicsStep. Expects a VehicleBody on its object.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/VehicleControls.h"

namespace platform::core {
class Transform;
}

namespace platform::vehicle {

class VehicleBody;

class AutoDriver : public core::Component {
 public:
  static void Describe(core::TypeBuilder<AutoDriver>& t) { t.Name("AutoDriver"); }

  core::Ref<core::Transform> target;
  float cruiseSpeed = 14.0f;     // m/s
  float cornerSpeed = 6.0f;      // m/s when the target is far off the nose
  float sharpTurnAngle = 35.0f;  // degrees
  float slowDistance = 18.0f;    // metres
  float stopDistance = 4.0f;     // metres
  float stuckTime = 2.0f;        // seconds
  float reverseTime = 1.6f;      // seconds

  void SetTarget(core::Transform* t);
  bool arrived() const { return arrived_; }
  bool reversing() const { return reverseLeft_ > 0.0f; }

  void OnPhysicsStep() override;

 private:
  // This step's controls for `v` (advances the stuck and reverse timers).
  VehicleControls Decide(const VehicleBody& v);
  static VehicleControls Hold(const VehicleBody& v, float steer);

  float stuckFor_ = 0.0f;
  float reverseLeft_ = 0.0f;
  float reverseSteer_ = 0.0f;
  bool arrived_ = false;
};

}  // namespace platform::vehicle
