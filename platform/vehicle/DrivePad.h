#pragma once
// The scene's on-screen driving pad (one per scene): the PadButtons below
// its object write its five values — throttle (pedal), brake, handbrake and
// steer (-1 left .. 1 right) as floats, boost as a flag. A held button
// reads 1; steer is right minus left. With `useKeyboard` the desktop keys
// feed the same values: W or Up arrow throttle, S or Down arrow brake, A / D
// or Left / Right arrows steer, Space handbrake, either Shift boost; a key
// and a button together read as one press. A game controller feeds it too
// (not while the interface has the pad): the right trigger is the throttle,
// the left the brake (both 0..1 past the dead zone), the left stick steers
// (-1..1) when pushed farther than the buttons; handbrake and boost come
// from its X and B through the input service's keys.
//
// Values are computed when read, so a physics step sees the buttons and
// keys of its own frame. Hooks: none. Build the standard layout with
// BuildDrivePad (DrivePadBuilder.h).
#include "platform/core/Component.h"
#include "platform/input/Gamepad.h"
#include "platform/vehicle/PadButton.h"

namespace platform::core {
class GameObject;
}

namespace platform::vehicle {

class DrivePad : public core::Component {
 public:
  static void Describe(core::TypeBuilder<DrivePad>& t) { t.Name("DrivePad"); }

  bool useKeyboard = true;

  // The first active pad of the current engine, or null.
  static DrivePad* Find();

  float throttle() const;
  float brake() const;
  float handbrake() const;
  float steer() const;
  bool boost() const;

  // True when some button of that control below the pad is held.
  bool ButtonHeld(PadControl control) const;
  // True when a key of that control is held (and the keyboard is used).
  bool KeyHeld(PadControl control) const;
  // The first button object of that control, to show or hide it.
  core::GameObject* ButtonObject(PadControl control) const;

 private:
  float Value(PadControl control) const { return ButtonHeld(control) || KeyHeld(control) ? 1.0f : 0.0f; }
  float Controller(input::PadAxis axis) const;
};

}  // namespace platform::vehicle
