/*
 * Builds the "Pad ..." names once per table, on first use, and hands out references to them, so
 * later lookups create no strings. The enum value is the index into its name array, so the order
 * of each array must match its enum in Gamepad.h.
 */
#include "platform/input/Gamepad.h"

#include <algorithm>

namespace platform::input {

namespace {
constexpr std::array<const char*, kPadButtonCount> kButtonNames = {
    "A",         "B",          "X",      "Y",        "Back",     "Start",    "LeftShoulder", "RightShoulder",
    "LeftStick", "RightStick", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
constexpr std::array<const char*, kPadAxisCount> kAxisNames = {"LeftX",  "LeftY",       "RightX",
                                                               "RightY", "LeftTrigger", "RightTrigger"};

// "Pad " and each name, made once; the last entry is "Pad None".
template <size_t N>
std::array<std::string, N + 1> PadNames(const std::array<const char*, N>& names) {
  std::array<std::string, N + 1> out;
  for (size_t i = 0; i < N; ++i) out[i] = std::string("Pad ") + names[i];
  out[N] = "Pad None";
  return out;
}

const std::string& ButtonNameAt(size_t i) {
  static const auto names = PadNames(kButtonNames);
  // Clamped to the extra last entry: PadButton::Count is 14, so it and anything above read "Pad
  // None".
  return names[std::min(i, kButtonNames.size())];
}

const std::string& AxisNameAt(size_t i) {
  static const auto names = PadNames(kAxisNames);
  return names[std::min(i, kAxisNames.size())];
}
}  // namespace

const std::string& PadButtonName(PadButton button) {
  return ButtonNameAt(static_cast<size_t>(button));
}

const std::string& PadAxisName(PadAxis axis) {
  return AxisNameAt(static_cast<size_t>(axis));
}

}  // namespace platform::input
