#pragma once
// Shared set-up for the driving tests: a TestWorld with a physics world, an
// endless ground plane, the vehicle package's test car, the on-screen pad on
// a canvas, and frames of exactly one physics step each.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/DrivePad.h"
#include "platform/vehicle/DrivePadBuilder.h"
#include "platform/vehicle/VehicleBody.h"
#include "platform/vehicle/testlot/TestCar.h"
#include "tests/support/TestWorld.h"

#include <cmath>

namespace drive_test {

using platform::Quat;
using platform::Vec3;
using platform::core::GameObject;
namespace ph = platform::physics;
namespace vh = platform::vehicle;

class DriveTest : public testing_support::TestWorld {
 protected:
  DriveTest() { engine().System<ph::PhysicsWorld>(); }

  // Frames of exactly one physics step each.
  void Physics(int n) { engine().StepFrames(n, engine().time().fixedDeltaTime); }
  void PhysicsSeconds(float s) { Physics(static_cast<int>(s / engine().time().fixedDeltaTime + 0.5f)); }

  platform::input::ScriptedInput& In() { return engine().System<platform::input::InputSystem>().UseScripted(); }

  GameObject& Ground() {
    GameObject& g = GameObject::Create("Ground");
    g.SetTag("Ground");
    g.AddComponent<ph::PlaneCollider>();
    return g;
  }

  vh::DrivePad& Pad() {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<platform::ui::Canvas>();
    return vh::BuildDrivePad(canvas.transform());
  }

  vh::VehicleBody& Car(vh::TestCarOptions o = {}) {
    o.visuals = false;
    return *vh::BuildTestCar(o).GetComponent<vh::VehicleBody>();
  }

  // Degrees the vehicle has turned from +z (+ to the right).
  static float Heading(const vh::VehicleBody& v) {
    Vec3 f = v.transform().forward();
    return std::atan2(f.x, f.z) * platform::kRadToDeg;
  }
};

}  // namespace drive_test
