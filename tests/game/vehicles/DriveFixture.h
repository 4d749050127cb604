#pragma once
// Shared set-up for the game's driving tests: the vehicle package's fixture
// (a TestWorld with a physics world, grounds, the package's test car, frames
// of exactly one physics step each) plus scripted input and the on-screen
// pad on a canvas.
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/DrivePad.h"
#include "platform/vehicle/DrivePadBuilder.h"
#include "tests/platform/vehicle/VehicleFixture.h"

namespace drive_test {

using platform::Quat;
using platform::Vec3;
using platform::core::GameObject;
namespace ph = platform::physics;
namespace vh = platform::vehicle;

class DriveTest : public vehicle_test::VehicleTest {
 protected:
  platform::input::ScriptedInput& In() { return engine().System<platform::input::InputSystem>().UseScripted(); }

  vh::DrivePad& Pad() {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<platform::ui::Canvas>();
    return vh::BuildDrivePad(canvas.transform());
  }
};

}  // namespace drive_test
