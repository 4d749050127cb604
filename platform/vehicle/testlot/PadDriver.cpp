/*
 * Polls the pad and pushes one complete VehicleControls per physics step, passing itself as the
 * writer so the vehicle can check it against its current controller.
 */
#include "platform/vehicle/testlot/PadDriver.h"

#include "platform/core/GameObject.h"
#include "platform/vehicle/DrivePad.h"
#include "platform/vehicle/VehicleBody.h"

namespace platform::vehicle {

void PadDriver::OnPhysicsStep() {
  DrivePad* pad = DrivePad::Find();
  VehicleBody* v = GetComponent<VehicleBody>();
  if (!pad || !v) return;
  VehicleControls c;
  c.throttle = pad->throttle();
  c.brake = pad->brake();
  c.handbrake = pad->handbrake();
  c.steer = pad->steer();
  c.boost = pad->boost();
  v->Write(*this, c);
}

}  // namespace platform::vehicle
