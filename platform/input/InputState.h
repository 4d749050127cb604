#pragma once
// Everything the input facade reports for one frame. Back ends produce it;
// input journals store it; a replay feeds it back unchanged, so a replayed
// frame reads exactly what the recorded one read.
#include "platform/input/KeyCode.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/Touch.h"

#include <bitset>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform::input {

inline constexpr const char* kAxisHorizontal = "Horizontal";
inline constexpr const char* kAxisVertical = "Vertical";
inline constexpr const char* kAxisMouseX = "Mouse X";
inline constexpr const char* kAxisMouseY = "Mouse Y";
// Wheel notches turned this frame (positive away from the user).
inline constexpr const char* kAxisMouseWheel = "Mouse ScrollWheel";
// Virtual button held by the left mouse button on desktop (the fire button).
inline constexpr const char* kButtonFire = "Fire";

inline constexpr int kMouseButtonCount = 3;  // left, right, middle

struct InputState {
  std::vector<Touch> touches;  // in order of first contact
  std::bitset<kKeyCount> keysHeld, keysDown, keysUp;
  // Raw axis values (-1..1 for keys and sticks; mouse axes are pointer motion
  // in pixels times 0.1; the wheel axis is notches). "Horizontal", "Vertical",
  // "Mouse X", "Mouse Y" and "Mouse ScrollWheel" are always present.
  std::map<std::string, float, std::less<>> axes;
  Vec2 mousePosition{0.0f};
  std::bitset<kMouseButtonCount> mouseHeld, mouseDown, mouseUp;
  // In units of g in the device's own axes (x right, y up the screen, z out
  // of the screen toward the user); a phone lying face up reads (0, 0, -1).
  Vec3 acceleration{0.0f};
  Quat gyroAttitude{1, 0, 0, 0};
  bool gyroEnabled = false;
  std::map<std::string, bool, std::less<>> virtualButtons;
  std::vector<PointerEvent> pointerEvents;

  // Adds the standard axes at zero if missing (looked up first, so a present
  // name makes no key).
  void EnsureStandardAxes() {
    for (const char* name : {kAxisHorizontal, kAxisVertical, kAxisMouseX, kAxisMouseY, kAxisMouseWheel})
      if (axes.find(std::string_view(name)) == axes.end()) axes.emplace(name, 0.0f);
  }
};

}  // namespace platform::input
