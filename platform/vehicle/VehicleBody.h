#pragma once
// A drivable vehicle on its root object: the root's Rigidbody is the chassis
// of a ray-cast vehicle whose wheels are the VehicleWheel components below
// the root (found on the first frame). The drive comes from the first
// EngineMotor below the root (built-in defaults when there is none).
//
// Controls: one VehicleControls value (pedals, handbrake, steering, the
// air-control stick, boost; yaw and pitch turn the body only while no wheel
// touches the ground). The vehicle names its one current controller, a
// component (the player's driving input, the self-driving code, a test
// driver) or nobody. Only the current controller's writes are taken: a
// write from any other component is refused and logged once per vehicle,
// since two writers of one car is a bug. The last value written stays until
// the next write. The vehicle reads it once, at the start of its physics
// step. Handing control to nobody parks the vehicle (VehicleControls::
// Parked: the handbrake on, everything else released but the steering); a
// vehicle nobody has driven yet starts with everything released, so it rests
// on its springs and falls asleep. A controller that is destroyed leaves the
// vehicle with nobody at the wheel and its last controls as they were.
//
// Read-outs: grounded wheels, velocity, speed, and the orientation frame
// the vehicle camera follows: a child transform whose up axis is the
// vehicle's heading (its forward) and whose forward axis is the vehicle's
// up. Per-vehicle camera distance and height adjustments, the game's `id`
// and `Cull` flag are plain fields.
//
// Hooks: OnCreate (joins the VehicleSystem), OnFirstFrame (builds the rig;
// at its end a vehicle with `Cull` set calls `onCullProxy`), OnDestroyed.
// Every physics step, after every component's OnPhysicsStep, the
// VehicleSystem turns the controls into wheel forces, air control and boost
// and runs the suspension and tyres (SimulateStep).
// Expects a Rigidbody on its object; without one it logs once and stays
// inert. The root's scale should be 1.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/VehicleControls.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::core {
class Transform;
}
namespace platform::physics {
class Rigidbody;
}

namespace platform::vehicle {

class EngineMotor;
class VehicleWheel;
namespace internal {
class VehicleRig;
struct StepContext;
}  // namespace internal

class VehicleBody : public core::Component {
 public:
  static void Describe(core::TypeBuilder<VehicleBody>& t);
  VehicleBody();
  ~VehicleBody() override;

  // Called at the end of the first frame of every vehicle with `Cull` set,
  // so the game can make the vehicle's culling proxy.
  static inline std::function<void(VehicleBody&)> onCullProxy;

  // ---- the game's fields ----
  int id = 0;
  bool Cull = false;
  float cameraDistanceAdjust = 0.0f;  // metres added to the chase camera's distance
  float cameraHeightAdjust = 0.0f;    // metres added to its height

  // ---- handling ----
  float maxSteerAngle = 35.0f;        // degrees at a standstill
  float highSpeedSteerAngle = 9.0f;   // degrees at `steerFadeSpeed` and above
  float steerFadeSpeed = 35.0f;       // m/s
  float steerRate = 4.0f;             // input units per second the wheels turn at
  float brakeForce = 12000.0f;        // newtons over all wheels at full brake
  float handbrakeForce = 4000.0f;     // newtons over the handbraked wheels
  float handbrakeGrip = 0.35f;        // grip factor of handbraked wheels while held
  float rollingResistance = 120.0f;   // newtons over all wheels while coasting
  float airYawAcceleration = 3.0f;    // rad/s^2 at full yaw input in the air
  float airPitchAcceleration = 3.0f;  // rad/s^2 at full pitch input in the air

  // ---- who drives, and what it asks ----
  // Makes `controller` the one component whose writes this vehicle takes
  // (nullptr: nobody, and the vehicle is parked).
  void HandControlTo(core::Component* controller);
  // The current controller (nullptr when nobody drives).
  core::Component* controller() const { return controller_.get(); }
  // The controls `from` asks for, from the next physics step on; taken
  // (clamped, true) only when `from` is the current controller.
  bool Write(const core::Component& from, const VehicleControls& controls);
  // The controls last taken (what the next step reads).
  const VehicleControls& controls() const { return controls_; }

  // ---- read-outs ----
  // Wheels touching the ground after the last physics step.
  int groundedWheels() const;
  // The controls ask for nothing (a sleeping vehicle then stays asleep).
  bool Idle() const;
  int wheelCount() const { return static_cast<int>(wheels_.size()); }
  Vec3 velocity() const;
  float speed() const;
  // Speed along the vehicle's forward axis (negative when reversing).
  float forwardSpeed() const;
  // The frame the vehicle camera reads (made on first use).
  core::Transform& orientationFrame();
  // The wheels in the order the rig uses them (valid after the first frame).
  // The list is the body's own, refilled by each call (no allocation once
  // it has grown): valid until the next call.
  const std::vector<VehicleWheel*>& wheels() const;
  EngineMotor* motor() const { return motor_.get(); }
  physics::Rigidbody* rigidbody() const;
  // The steering actually applied, -1..1 after the rate limit.
  float appliedSteer() const { return appliedSteer_; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  // ---- package internals ----
  // One physics step of the vehicle, before the world simulates (called by
  // VehicleSystem).
  void SimulateStep(internal::StepContext& ctx);
  // Finds the wheels again (after wheels were added or removed).
  void RebuildWheels();

 private:
  void ComputeWheelCommands(float dt);
  void ApplyAirControl();

  core::Ref<core::Component> controller_;
  VehicleControls controls_;      // the current controller's last write
  VehicleControls stepControls_;  // read from controls_ at the start of the step
  bool warnedForeignWrite_ = false;
  float appliedSteer_ = 0.0f;
  int grounded_ = 0;
  bool warnedNoBody_ = false;
  bool built_ = false;

  std::vector<core::Ref<VehicleWheel>> wheels_;
  mutable std::vector<VehicleWheel*> liveWheels_;  // what wheels() hands out
  core::Ref<EngineMotor> motor_;
  mutable core::Ref<physics::Rigidbody> body_;  // found on first use, asked again once gone
  core::Ref<core::Transform> frame_;
  std::unique_ptr<internal::VehicleRig> rig_;
  std::unique_ptr<EngineMotor> fallbackMotor_;  // defaults when no motor is below the root
};

}  // namespace platform::vehicle
