#pragma once
// The Bullet side of one VehicleBody (package code only; includes Bullet):
// a btRaycastVehicle on the chassis' btRigidBody with its wheel rays
// (`WheelRays`: one broadphase look-up per update for all wheels, skipping
// the chassis itself, trigger volumes, character movers and layers the
// vehicle does not collide with). The rig is rebuilt whenever the
// chassis body or the Bullet world is replaced (scene loads, the body
// leaving and re-entering the world). A replacement body may sit at the
// address of the old one, so the rig marks the body it was built on
// (Bullet's user index 3, which nothing else sets) and rebuilds for any
// body that does not carry its mark.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace platform::physics {
class PhysicsWorld;
class Rigidbody;
}  // namespace platform::physics

namespace platform::vehicle {
class VehicleWheel;
}

namespace platform::vehicle::internal {

class WheelRays;

struct StepContext {
  btDiscreteDynamicsWorld& world;  // in line with the transforms
  float dt;
  physics::PhysicsWorld* physics = nullptr;
};

// What the vehicle asks of one wheel for the next step.
struct WheelCommand {
  float driveForce = 0.0f;  // newtons along the wheel's heading
  float brakeForce = 0.0f;  // newtons of braking (or rolling resistance)
  float steerAngle = 0.0f;  // radians, + to the right
  float gripFactor = 1.0f;  // multiplies the wheel's grip
};

class VehicleRig {
 public:
  VehicleRig();
  ~VehicleRig();

  std::vector<WheelCommand> commands;

  // Rebuilds the ray-cast vehicle if needed, applies the commands, runs
  // Bullet's vehicle update and writes every wheel's contact. False when
  // the chassis is not in the world.
  bool Step(StepContext& ctx, physics::Rigidbody& chassis, const std::vector<VehicleWheel*>& wheels, int layerMask);
  // Forget the Bullet objects (the wheel set changed).
  void Reset();
  bool built() const { return vehicle_ != nullptr; }

 private:
  void Build(btDiscreteDynamicsWorld& world, btRigidBody& body, physics::Rigidbody& chassis,
             const std::vector<VehicleWheel*>& wheels, int layerMask);
  void CopySettings(int index, const VehicleWheel& wheel, const Vec3& centerOfMass);

  btRigidBody* body_ = nullptr;
  btDiscreteDynamicsWorld* world_ = nullptr;
  int mark_ = 0;  // set on body_ at Build; a new btRigidBody has -1
  size_t wheelCount_ = 0;
  std::unique_ptr<WheelRays> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  btRaycastVehicle::btVehicleTuning tuning_;
};

}  // namespace platform::vehicle::internal
