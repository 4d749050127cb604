#pragma once
// Stability help for a VehicleBody on the same object: downforce that grows
// with the square of the speed, damping of the body's roll while wheels are
// on the ground, and, in the air, a turn back toward upright (against the
// package's world up) so jumps land on the wheels. The air help gives way
// to the driver's pitch input. The camera reads the rigid body through it.
//
// Hooks: OnPhysicsStep. Expects a Rigidbody and a VehicleBody on its object
// (both found on first use and kept; searched for again once the kept one
// is gone, or while there is none).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform::physics {
class Rigidbody;
}

namespace platform::vehicle {

class VehicleBody;

class DriveAssist : public core::Component {
 public:
  static void Describe(core::TypeBuilder<DriveAssist>& t) { t.Name("DriveAssist"); }

  float downforce = 1.5f;             // newtons per (m/s)^2
  float rollDamping = 3.0f;           // 1/s, on the ground
  float uprightAcceleration = 10.0f;  // rad/s^2 per radian of tilt, in the air
  float airDamping = 2.5f;            // 1/s of tilt rate, in the air

  physics::Rigidbody* rigidbody() const;

  void OnPhysicsStep() override;

 private:
  VehicleBody* vehicle() const;

  mutable core::Ref<physics::Rigidbody> body_;
  mutable core::Ref<VehicleBody> vehicle_;
};

}  // namespace platform::vehicle
