#include "platform/input/Gamepad.h"

namespace platform::input {

namespace {
constexpr std::array<const char*, kPadButtonCount> kButtonNames = {
    "A",         "B",          "X",      "Y",        "Back",     "Start",    "LeftShoulder", "RightShoulder",
    "LeftStick", "RightStick", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
constexpr std::array<const char*, kPadAxisCount> kAxisNames = {"LeftX",  "LeftY",       "RightX",
                                                               "RightY", "LeftTrigger", "RightTrigger"};
}  // namespace

std::string PadButtonName(PadButton button) {
  auto i = static_cast<size_t>(button);
  return i < kButtonNames.size() ? std::string("Pad ") + kButtonNames[i] : std::string("Pad None");
}

std::string PadAxisName(PadAxis axis) {
  auto i = static_cast<size_t>(axis);
  return i < kAxisNames.size() ? std::string("Pad ") + kAxisNames[i] : std::string("Pad None");
}

}  // namespace platform::input
