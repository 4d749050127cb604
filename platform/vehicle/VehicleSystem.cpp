#include "platform/vehicle/VehicleSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/internal/BulletAccess.h"
#include "platform/vehicle/VehicleBody.h"
#include "platform/vehicle/internal/VehicleRig.h"

namespace platform::vehicle {

VehicleSystem::VehicleSystem(core::Engine& engine) : engine_(engine) {
  float step = engine.time().fixedDeltaTime;
  k_ = step > 0.0f ? step / kReferenceStep : 2.0f;
}

VehicleSystem& VehicleSystem::Current() {
  return core::Engine::Current().System<VehicleSystem>();
}

Vec3 VehicleSystem::WorldUp() {
  return physics::PhysicsWorld::Current().worldUp();
}

float VehicleSystem::TimeCompensation() {
  return Current().timeCompensation();
}

void VehicleSystem::Register(VehicleBody& vehicle) {
  if (std::find(vehicles_.begin(), vehicles_.end(), &vehicle) == vehicles_.end()) vehicles_.push_back(&vehicle);
}

void VehicleSystem::Unregister(VehicleBody& vehicle) {
  std::erase(vehicles_, &vehicle);
}

void VehicleSystem::PhysicsStep(float fixedDeltaTime) {
  if (vehicles_.empty()) return;
  auto& physicsWorld = engine_.System<physics::PhysicsWorld>();
  // One sync for all vehicles: Bullet is in line with the transforms here.
  // Wheel rays never see trigger volumes, so the moving triggers' bounds
  // wait for the world's step, which brings them up to date anyway.
  internal::StepContext ctx{physics::internal::SolidsWorld(physicsWorld), fixedDeltaTime, &physicsWorld};
  // A vehicle's step never destroys one, but may log: work on a copy (its
  // storage kept from step to step).
  pass_.assign(vehicles_.begin(), vehicles_.end());
  for (VehicleBody* v : pass_) v->SimulateStep(ctx);
}

}  // namespace platform::vehicle
