#pragma once
// The vehicle package's service in an engine (engine.System<VehicleSystem>()):
// the live vehicles in creation order, the package's world-up direction,
// and the time-compensation factor k = starting physics step / 0.01 (2 for
// the default 0.02 s step) that smoothing code multiplies its per-step
// factors by. k is taken once, when the service is made (the first
// vehicle's creation, or the first call of TimeCompensation), so later slow
// motion does not change it.
//
// Every physics step, after every component's OnPhysicsStep (so the controls
// of that step are in) and just before the physics world simulates, the
// service advances each active vehicle: wheel forces from its controls, the
// ray-cast suspension and tyres on Bullet, air control and boost. Doing this
// before the simulation keeps the bodies' velocities clean at rest (the
// suspension's push and gravity meet inside one step), so parked vehicles
// fall asleep.
#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"

#include <vector>

namespace platform::core {
class Engine;
}

namespace platform::vehicle {

class VehicleBody;

class VehicleSystem : public core::EngineSystem {
 public:
  static constexpr float kReferenceStep = 0.01f;

  explicit VehicleSystem(core::Engine& engine);

  // The current engine's service (made on first use).
  static VehicleSystem& Current();
  // The package's world-up direction: opposite of the physics gravity.
  static Vec3 WorldUp();
  // k of the current engine.
  static float TimeCompensation();

  // Just before the physics world (priority -100).
  int priority() const override { return -150; }
  void PhysicsStep(float fixedDeltaTime) override;

  float timeCompensation() const { return k_; }
  const std::vector<VehicleBody*>& vehicles() const { return vehicles_; }

  // Vehicles announce themselves on creation and leave on destruction.
  void Register(VehicleBody& vehicle);
  void Unregister(VehicleBody& vehicle);

 private:
  core::Engine& engine_;
  float k_ = 2.0f;
  std::vector<VehicleBody*> vehicles_;
  std::vector<VehicleBody*> pass_;  // PhysicsStep's copy of vehicles_
};

}  // namespace platform::vehicle
