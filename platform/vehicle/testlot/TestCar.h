#pragma once
// A ready-made drivable car for the test lot, the package's tests and its
// benchmark: a 1,200 kg hatchback with rear-wheel drive, front steering and
// a rear handbrake, a "Car" body collider, four "Wheel" colliders, an
// EngineMotor, a DriveAssist and a DriftMonitor, and optionally an
// AutoDriver (then the car's controller); with visuals, meshes and rear-tyre smoke. Built in the
// current engine at once (outside a construction scope its creation hooks
// run as it is built).
//
// Layout (root axes; the root sits at wheel-centre height): wheels at
// x = ±0.82, z = ±1.35 with 0.35 m radius and 0.3 m springs; body box
// 1.8 x 0.6 x 4.2 m whose bottom is 0.05 m above the wheel centres.
#include <string>

#include "platform/core/Math.h"

namespace platform::core {
class GameObject;
}

namespace platform::vehicle {

struct TestCarOptions {
  std::string name = "Test Car";
  Vec3 position{0.0f, 0.8f, 0.0f};
  float yawDegrees = 0.0f;
  float mass = 1200.0f;
  bool canBoost = false;
  bool autoDriver = false;
  bool cull = false;
  bool visuals = true;  // meshes for the body and the rims
  int id = 0;
};

core::GameObject& BuildTestCar(const TestCarOptions& options = {});

}  // namespace platform::vehicle
