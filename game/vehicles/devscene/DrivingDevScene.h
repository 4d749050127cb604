#pragma once
// A development scene for trying the driving by hand: the vehicle package's
// test lot (ground, road, ramps, the pad, a boosting car) with the game's own
// pieces in place of the lot's camera: the car's MobileInputGet switched on
// and at the wheel (the lot's PadDriver switched off), the CameraControl
// chase rig aimed at the car, a wall to back into, and a garage volume whose
// template 1 is a copy of the test car. Drive with tilt (A / D tilt on
// desktop), W / S, Space, Shift or the pad.
//
// Call it from a scene builder in the current engine; returns the car.
namespace platform::core {
class GameObject;
}

namespace game::vehicles::devscene {

// Layer the dev scene puts cars on (the camera's cast mask leaves it out).
inline constexpr int kDevCarLayer = 8;

platform::core::GameObject& BuildDrivingDevScene();

}  // namespace game::vehicles::devscene
