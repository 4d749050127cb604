#pragma once
// The test lot's stand-in for the game's driving input: every physics step
// it copies the scene's DrivePad values (on-screen buttons or keys) into the
// VehicleBody on its object. Hooks: OnPhysicsStep.
#include "platform/core/Component.h"

namespace platform::vehicle {

class PadDriver : public core::Component {
 public:
  static void Describe(core::TypeBuilder<PadDriver>& t) { t.Name("PadDriver"); }

  void OnPhysicsStep() override;
};

}  // namespace platform::vehicle
