#pragma once
// The desktop test scene of the vehicle package: a flat lot (an endless
// ground plane) with a road strip and three ramps as triangle meshes, a sun,
// a chase camera, the on-screen driving pad on a canvas and one test car with
// a boost, driven from the pad by a PadDriver (its controller). Call it from
// a scene builder in the current engine; returns the car. Driving: the pad,
// or W/S/A/D (arrows), Space, Shift.
namespace platform::core {
class GameObject;
}

namespace platform::vehicle {

core::GameObject& BuildVehicleTestLot();

}  // namespace platform::vehicle
