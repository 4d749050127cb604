#include "platform/vehicle/testlot/PadDriver.h"

#include "platform/core/GameObject.h"
#include "platform/vehicle/DrivePad.h"
#include "platform/vehicle/VehicleBody.h"

namespace platform::vehicle {

void PadDriver::OnPhysicsStep() {
  DrivePad* pad = DrivePad::Find();
  VehicleBody* v = GetComponent<VehicleBody>();
  if (!pad || !v) return;
  v->SetThrottle(pad->throttle());
  v->SetBrake(pad->brake());
  v->SetHandbrake(pad->handbrake());
  v->SetSteer(pad->steer());
  v->SetBoost(pad->boost());
}

}  // namespace platform::vehicle
