#pragma once
// The static input facade game code reads, over the current engine's
// InputSystem. Everything here describes the current frame: the state is
// taken once at the start of the frame and does not change during it.
//
// Positions are screen pixels with the origin at the bottom-left corner
// (x right, y up). The accelerometer is in g in the device's own axes.
#include "platform/input/Gamepad.h"
#include "platform/input/InputState.h"

#include <string_view>
#include <vector>

namespace platform::input {

struct Gyroscope {
  Quat attitude{1, 0, 0, 0};
  bool enabled = false;
};

class Input {
 public:
  static int touchCount();
  // A copy of touch `index` (0 .. touchCount-1); a default touch when out of range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  static Vec3 acceleration();
  static Gyroscope gyro();
  static void SetGyroEnabled(bool enabled);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // By name ("f", "Tab", "escape", "left shift"); an unknown name reads false.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool anyKeyDown();

  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);

  static Vec2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  // Named virtual buttons (kButtonFire: the left mouse button on desktop).
  static bool GetVirtualButton(std::string_view name);
  // Pointer presses, releases and moves of this frame, in the order they happened.
  static const std::vector<PointerEvent>& pointerEvents();

  // The game controller (see Gamepad.h and InputSystem). Edges compare this
  // frame with the last; GetPadAxis has the dead zone applied, raw does not.
  static bool padConnected();
  static bool GetPadButton(PadButton button);
  static bool GetPadButtonDown(PadButton button);
  static bool GetPadButtonUp(PadButton button);
  static float GetPadAxis(PadAxis axis);
  static float GetPadAxisRaw(PadAxis axis);
  // True while the interface's focus ring takes the pad (no play by pad).
  static bool padNavigating();
  // True while the game controller is the device used last (the on-screen
  // controls hide; the next touch, key or click brings them back).
  static bool padIsLastDevice();
};

}  // namespace platform::input
