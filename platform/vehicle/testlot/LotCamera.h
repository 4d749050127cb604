#pragma once
// The test lot's camera: keeps behind and above a vehicle along its
// orientation frame's heading, easing toward its place after every frame.
// Hooks: OnAfterFrame.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform::vehicle {

class VehicleBody;

class LotCamera : public core::Component {
 public:
  static void Describe(core::TypeBuilder<LotCamera>& t) { t.Name("LotCamera"); }

  core::Ref<VehicleBody> target;
  float distance = 7.0f;
  float height = 2.6f;
  float follow = 6.0f;  // 1/s

  void OnAfterFrame() override;
};

}  // namespace platform::vehicle
