#pragma once
// Shared set-up for the vehicle tests: a TestWorld with a ground (an endless
// plane or a road-like triangle mesh), the package's test car, and helpers
// that run whole physics steps and read the car's pose.
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleBody.h"
#include "platform/vehicle/VehicleWheel.h"
#include "platform/vehicle/testlot/ScriptedDriver.h"
#include "platform/vehicle/testlot/TestCar.h"
#include "tests/support/TestWorld.h"

namespace vehicle_test {

using platform::Quat;
using platform::Vec3;
using platform::core::GameObject;
namespace ph = platform::physics;
namespace vh = platform::vehicle;

class VehicleTest : public testing_support::TestWorld {
 protected:
  VehicleTest() { engine().System<ph::PhysicsWorld>(); }

  // Runs `n` frames of exactly one physics step each.
  void Physics(int n) { engine().StepFrames(n, engine().time().fixedDeltaTime); }
  void PhysicsSeconds(float s) { Physics(static_cast<int>(s / engine().time().fixedDeltaTime + 0.5f)); }

  GameObject& Plane() {
    GameObject& g = GameObject::Create("Ground");
    g.SetTag("Ground");
    g.AddComponent<ph::PlaneCollider>();
    return g;
  }

  // A road strip of `cellsX` x `cellsZ` squares of `cell` metres (two
  // triangles each) centred on the origin at height `y`.
  GameObject& RoadMesh(int cellsX = 6, int cellsZ = 60, float cell = 2.0f, float y = 0.0f) {
    std::vector<Vec3> v;
    std::vector<uint32_t> idx;
    float x0 = -cellsX * cell * 0.5f, z0 = -cellsZ * cell * 0.5f;
    for (int j = 0; j <= cellsZ; ++j)
      for (int i = 0; i <= cellsX; ++i) v.emplace_back(x0 + i * cell, y, z0 + j * cell);
    auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (cellsX + 1) + i); };
    for (int j = 0; j < cellsZ; ++j)
      for (int i = 0; i < cellsX; ++i) {
        for (uint32_t k : {at(i, j), at(i, j + 1), at(i + 1, j + 1)}) idx.push_back(k);
        for (uint32_t k : {at(i, j), at(i + 1, j + 1), at(i + 1, j)}) idx.push_back(k);
      }
    GameObject& g = GameObject::Create("Road");
    g.SetTag("Ground");
    g.AddComponent<ph::MeshCollider>().SetMesh(std::move(v), std::move(idx));
    return g;
  }

  vh::VehicleBody& Car(vh::TestCarOptions o = {}) {
    o.visuals = false;
    GameObject& car = vh::BuildTestCar(o);
    return *car.GetComponent<vh::VehicleBody>();
  }

  // Writes whole controls as the car's scripted driver, which takes the wheel.
  static void Drive(vh::VehicleBody& v, const vh::VehicleControls& c) { vh::ScriptedDriver::TakeWheel(v).Drive(c); }
  static void Drive(vh::VehicleBody& v, float throttle, float brake = 0, float steer = 0, float handbrake = 0) {
    Drive(v, vh::VehicleControls{.throttle = throttle, .brake = brake, .handbrake = handbrake, .steer = steer});
  }
  static float Yaw(const vh::VehicleBody& v) {
    Vec3 f = v.transform().forward();
    return std::atan2(f.x, f.z) * platform::kRadToDeg;  // + turned right
  }
};

}  // namespace vehicle_test
