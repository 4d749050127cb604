#pragma once
// The on-screen joystick's named axes, "Horizontal" and "Vertical" (each
// -1..1), per engine. A Joystick writes them while a finger holds it; when
// nothing holds one (its stored value is 0) the reading falls back to the
// keyboard: D / Right arrow minus A / Left arrow for "Horizontal", W / Up
// arrow minus S / Down arrow for "Vertical", and to the input layer's axis
// of the same name (pads, scripted input), whichever is larger.
#include <string_view>

namespace platform::joystick {

inline constexpr const char* kHorizontal = "Horizontal";
inline constexpr const char* kVertical = "Vertical";

class VirtualAxes {
 public:
  // The value of a named axis; 0 (and one log line per name) for a name
  // that is neither stored nor known to the input layer.
  static float GetAxis(std::string_view name);
  // Stores the on-screen value of an axis (clamped to -1..1).
  static void SetAxis(std::string_view name, float value);
  // The stored on-screen value alone, without the keyboard.
  static float StoredAxis(std::string_view name);
  // Clears every stored value.
  static void Reset();
};

}  // namespace platform::joystick
