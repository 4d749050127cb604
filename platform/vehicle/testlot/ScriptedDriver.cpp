/*
 * Splits control into two steps: TakeWheel makes this component the vehicle's controller, and
 * Drive then writes under that identity.
 */
#include "platform/vehicle/testlot/ScriptedDriver.h"

#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleBody.h"

namespace platform::vehicle {

ScriptedDriver& ScriptedDriver::TakeWheel(VehicleBody& vehicle) {
  ScriptedDriver* driver = vehicle.GetComponent<ScriptedDriver>();
  // Reusing a driver already there keeps repeated calls from stacking components.
  if (!driver) driver = &vehicle.gameObject().AddComponent<ScriptedDriver>();
  vehicle.HandControlTo(driver);
  return *driver;
}

bool ScriptedDriver::Drive(const VehicleControls& controls) {
  VehicleBody* vehicle = GetComponent<VehicleBody>();
  return vehicle && vehicle->Write(*this, controls);
}

}  // namespace platform::vehicle
