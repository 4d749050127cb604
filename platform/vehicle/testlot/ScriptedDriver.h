#pragma once
// A controller for tests and benchmarks: `TakeWheel` finds or adds the one
// on a vehicle's object and hands it the vehicle's control; `Drive` writes a
// whole VehicleControls at once, which the vehicle keeps (and steps with)
// until the next write. No hooks: it writes only when told to.
#include "platform/core/Component.h"
#include "platform/vehicle/VehicleControls.h"

namespace platform::vehicle {

class VehicleBody;

class ScriptedDriver : public core::Component {
 public:
  static void Describe(core::TypeBuilder<ScriptedDriver>& t) { t.Name("ScriptedDriver"); }

  // The scripted driver on `vehicle`'s object (added on first use), now at
  // the vehicle's wheel.
  static ScriptedDriver& TakeWheel(VehicleBody& vehicle);
  // Writes `controls` into the vehicle on this object; false when the
  // vehicle has another controller by now (it refuses the write).
  bool Drive(const VehicleControls& controls);
};

}  // namespace platform::vehicle
