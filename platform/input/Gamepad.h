#pragma once
// The game controller as the input state carries it: every button is a
// virtual button named "Pad <button>" and every axis an axis named
// "Pad <axis>", so journals and replays keep a pad's play like any other
// input. Sticks read -1..1 with y up (pushed away from the player is +1),
// triggers 0..1. "Pad Connected" is held while a controller is attached; a
// controller removed mid-game reads as released and centred from the next
// frame on.
#include <array>
#include <cstdint>
#include <string>

namespace platform::input {

// The face buttons are named by their position: A below, B right, X left, Y above.
enum class PadButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  LeftStick,
  RightStick,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

inline constexpr int kPadButtonCount = static_cast<int>(PadButton::Count);
inline constexpr int kPadAxisCount = static_cast<int>(PadAxis::Count);
inline constexpr const char* kPadConnected = "Pad Connected";
// A trigger or stick pushed past this counts as pressed for buttons and for
// telling which device was used last.
inline constexpr float kPadPressThreshold = 0.5f;

// "Pad A", "Pad DpadUp", "Pad LeftX" … (made once and kept: the input
// frame looks them up every frame).
const std::string& PadButtonName(PadButton button);
const std::string& PadAxisName(PadAxis axis);

}  // namespace platform::input
