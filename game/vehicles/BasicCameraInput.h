#pragma once
// Feeds two named input axes to the CameraControl on the same object as its
// orbit input, every physics step.
// Hooks: OnFirstFrame (finds the CameraControl), OnPhysicsStep. Does nothing
// without a CameraControl or while either axis name is empty.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

#include <string>

namespace game::vehicles {

class CameraControl;

class BasicCameraInput : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<BasicCameraInput>& t) { t.Name("BasicCameraInput"); }

 private:
  platform::core::Ref<CameraControl> cam;

 public:
  std::string xInputAxis;
  std::string yInputAxis;

  void OnFirstFrame() override;
  void OnPhysicsStep() override;
};

}  // namespace game::vehicles
