#pragma once
// The test lot's stand-in for the game's driving input: every physics step
// it writes the scene's DrivePad values (on-screen buttons or keys) as the
// controls of the VehicleBody on its object (the lot hands it control; yaw
// and pitch stay 0). Hooks: OnPhysicsStep.
#include "platform/core/Component.h"

namespace platform::vehicle {

class PadDriver : public core::Component {
 public:
  static void Describe(core::TypeBuilder<PadDriver>& t) { t.Name("PadDriver"); }

  void OnPhysicsStep() override;
};

}  // namespace platform::vehicle
