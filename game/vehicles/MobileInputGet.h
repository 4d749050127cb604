#pragma once
// The driving input of a drivable vehicle, on the vehicle's root. While it is
// enabled (the player drives) it writes, every physics step, one whole
// VehicleControls made from the scene's on-screen driving pad (throttle,
// brake, handbrake, boost) and the phone's tilt into the VehicleBody on the
// same object, which takes it while it names this input as its controller
// (GameManager.EnterCar hands control over): steering from the tilt plus
// `deltaFactor` times the tilt's change since the previous step (or from the
// pad's steer buttons, and always while the game controller is the device
// used last), yaw and pitch from the tilt scaled by `flipFactor`.
// It also shows the seated driver figure and damps its "speed" / "steer"
// animation parameters.
//
// The player's driving settings (`DrivingSettings`, read on the first frame)
// shape it: on-screen steering in place of the tilt, the tilt's calibrated
// rest angle, neutral zone and sensitivity, and auto-accelerate (full
// throttle unless the brake is held).
//
// Hooks: OnFirstFrame (finds the VehicleBody and the pad, reads the driving
// settings), OnPhysicsStep.
// Disabled on vehicles at rest; GameManager.EnterCar enables it and ExitCar
// disables it. Expects a VehicleBody on its object; without a pad in the
// scene the vehicle gets no input from here.
#include "game/vehicles/DrivingSettings.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform::core {
class GameObject;
}
namespace platform::animation {
class Animator;
}
namespace platform::vehicle {
class VehicleBody;
class DrivePad;
}  // namespace platform::vehicle

namespace game::vehicles {

class MobileInputGet : public platform::core::Component {
 public:
  // The driver figure's parameters are damped over kDriverDampTime with the
  // constant step kDriverDampStep (not the frame time).
  static constexpr float kDriverDampTime = 0.95f;
  static constexpr float kDriverDampStep = 0.9f;

  static void Describe(platform::core::TypeBuilder<MobileInputGet>& t);

 private:
  platform::core::Ref<platform::vehicle::VehicleBody> vp;
  platform::core::Ref<platform::vehicle::DrivePad> setter;

 public:
  float steerFactor = 1.0f;
  float flipFactor = 1.0f;
  bool useAccelerometer = true;
  float deltaFactor = 10.0f;
  DrivingSettings comfort;

 private:
  platform::Vec3 accelerationPrev{0.0f};
  platform::Vec3 accelerationDelta{0.0f};

 public:
  platform::core::Ref<platform::core::GameObject> man;

 private:
  platform::core::Ref<platform::animation::Animator> manAnim;

 public:
  void OnFirstFrame() override;
  void OnPhysicsStep() override;

  // Shows (true) or hides the driver figure and takes its animation controller.
  void ShowDriver(bool show);

  // Read-outs for tests and the interface.
  platform::vehicle::VehicleBody* vehicle() const { return vp.get(); }
  platform::vehicle::DrivePad* pad() const { return setter.get(); }
  platform::Vec3 lastAcceleration() const { return accelerationPrev; }
};

}  // namespace game::vehicles
