#pragma once
// The chase camera rig used while driving. It follows the driven vehicle in
// the vehicle's own frame through an auxiliary "Camera Looker" object that
// stands at the vehicle: behind and above it, shifted sideways in turns,
// pulled back with speed (0.05 m per m/s, at most 2 m), its up leaning to the
// surface under the vehicle, slid in front of anything on `castMask` between
// the vehicle and the camera. After every frame it widens the field of view
// and shakes while the vehicle boosts and rolls the tilt node `camAnchor`
// while the vehicle drifts. Every per-step smoothing factor is multiplied by
// the vehicle package's time-compensation factor k.
//
// Hooks: OnFirstFrame (takes the rig and its camera, Initialize, the
// repeating "SetBumpRotation"), OnPhysicsStep (the follow), OnAfterFrame
// (boost and drift effects), OnDestroyed (removes the looker).
// Expects a Camera on its object or below it, under `camAnchor`. Inactive
// while the player walks: GameManager.EnterCar calls SetTarget and
// activates it, ExitCar clears `target` and deactivates it.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace platform::core {
class Transform;
}
namespace platform::physics {
class Rigidbody;
}
namespace platform::render {
class Camera;
}
namespace platform::vehicle {
class VehicleBody;
class EngineMotor;
class DriveAssist;
class DriftMonitor;
}  // namespace platform::vehicle

namespace game::vehicles {

class CameraControl : public platform::core::Component {
 public:
  static constexpr float kBumpFirstDelay = 1.0f;
  static constexpr float kBumpPeriod = 0.05f;
  static constexpr float kBoostFieldOfView = 80.0f;
  static constexpr float kRestFieldOfView = 60.0f;
  static constexpr float kPullBackPerSpeed = 0.05f;  // metres per m/s
  static constexpr float kMaxPullBack = 2.0f;        // metres
  static constexpr float kWallMargin = 0.1f;         // metres beyond the near clip

  static void Describe(platform::core::TypeBuilder<CameraControl>& t);

 private:
  platform::core::Ref<platform::core::Transform> tr;
  platform::core::Ref<platform::render::Camera> cam;
  platform::core::Ref<platform::vehicle::VehicleBody> vp;

 public:
  platform::core::Ref<platform::core::Transform> target;

 private:
  platform::core::Ref<platform::physics::Rigidbody> targetBody;

 public:
  float height = 0.0f;
  float distance = 0.0f;
  float iniHeight = 2.5f;
  float iniDist = 6.0f;

 private:
  float xInput = 0.0f, yInput = 0.0f;
  platform::Vec3 lookDir{0.0f};
  float smoothYRot = 0.0f;
  platform::core::Ref<platform::core::Transform> lookObj;
  platform::Vec3 forwardLook{0, 0, 1}, upLook{0, 1, 0};
  platform::Vec3 targetForward{0.0f}, targetUp{0.0f};

 public:
  bool stayFlat = false;
  uint32_t castMask = 1u;  // layer 0

 private:
  platform::core::Ref<platform::vehicle::EngineMotor> motor;
  platform::core::Ref<platform::vehicle::DriveAssist> assist;
  platform::core::Ref<platform::vehicle::DriftMonitor> stunt;

 public:
  platform::core::Ref<platform::core::Transform> camAnchor;

 private:
  float tarZRot = 0.0f;
  platform::Vec3 tarPos{0.0f};

 public:
  void OnFirstFrame() override;
  void OnPhysicsStep() override;
  void OnAfterFrame() override;
  void OnDestroyed() override;

  // Follows `car` (a vehicle root; null follows nothing).
  void SetTarget(platform::core::Transform* car);
  // Distances back to their base values plus the vehicle's adjustments, the
  // looker made if missing, the looker's heading and up taken from the target.
  void Initialize();
  // Orbit input, each -1..1.
  void SetInput(float x, float y);
  // The boost shake's next roll and offset (the repeating "SetBumpRotation").
  void SetBumpRotation();

  // Read-outs for tests and the interface.
  platform::core::Transform* looker() const { return lookObj.get(); }
  platform::Vec3 orbitDirection() const { return lookDir; }
  float smoothedYawRate() const { return smoothYRot; }
  float shakeRoll() const { return tarZRot; }
  platform::Vec3 shakeOffset() const { return tarPos; }
  platform::Vec2 input() const { return {xInput, yInput}; }
};

}  // namespace game::vehicles
