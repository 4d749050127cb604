#pragma once
// Builds the standard driving pad under a canvas object (or any object
// below one): steer left and right under the left thumb, pedal, brake,
// handbrake and boost under the right thumb, as tinted rectangles laid out
// in the canvas' reference units. Returns the pad. A scene may build its own
// layout instead: any PadButtons below a DrivePad count.
namespace platform::core {
class Transform;
}

namespace platform::vehicle {

class DrivePad;

DrivePad& BuildDrivePad(core::Transform& parent);

}  // namespace platform::vehicle
