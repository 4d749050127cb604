#pragma once
// Gathers device reports between two frames and turns them into one
// InputState: held keys and buttons with their down / up edges, fingers with
// phases, axes, tilt, attitude, virtual buttons and pointer events. Back ends
// feed it; ScriptedInput exposes it to tests and bots.
#include "platform/input/Gamepad.h"
#include "platform/input/InputState.h"
#include "platform/input/TouchTracker.h"

#include <string>
#include <string_view>

namespace platform::input {

class InputCollector {
 public:
  InputCollector();

  // Fingers (positions in pixels, origin bottom-left). Each also raises a
  // pointer event unless `pointer` is false.
  void TouchDown(int fingerId, const Vec2& position, bool pointer = true);
  void TouchMove(int fingerId, const Vec2& position, bool pointer = true);
  void TouchUp(int fingerId, bool pointer = true);
  void TouchUp(int fingerId, const Vec2& position, bool pointer = true);
  void TouchCancel(int fingerId);
  void TouchWarp(int fingerId, const Vec2& position) { touches_.Warp(fingerId, position); }
  bool HasTouch(int fingerId) const { return touches_.Has(fingerId); }
  Vec2 TouchPosition(int fingerId) const { return touches_.Position(fingerId); }

  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  bool KeyHeld(KeyCode key) const;

  // Mouse buttons: 0 left (raises pointer events), 1 right, 2 middle.
  void MouseMove(const Vec2& position);
  void MouseButtonDown(int button);
  void MouseButtonUp(int button);
  bool MouseHeld(int button) const;
  Vec2 mousePosition() const { return mousePosition_; }

  // Axes keep their value until set again.
  void SetAxis(std::string_view name, float value);
  float Axis(std::string_view name) const;
  void SetAcceleration(const Vec3& g) { acceleration_ = g; }
  Vec3 acceleration() const { return acceleration_; }
  void SetGyroAttitude(const Quat& q) { gyroAttitude_ = q; }
  Quat gyroAttitude() const { return gyroAttitude_; }
  void SetVirtualButton(std::string_view name, bool held);
  void AddPointerEvent(const PointerEvent& e);

  // The game controller (see Gamepad.h). Connecting adds every pad button
  // and axis at rest; disconnecting releases and centres them and drops
  // "Pad Connected". Values are held to the axis's range.
  void PadConnect();
  void PadDisconnect();
  bool PadConnected() const;
  void PadButtonDown(PadButton button) { SetPadButton(button, true); }
  void PadButtonUp(PadButton button) { SetPadButton(button, false); }
  void SetPadButton(PadButton button, bool held);
  void SetPadAxis(PadAxis axis, float value);

  // Writes the frame into `out`, every field but gyroEnabled (which is left
  // alone), reusing its storage, and starts the next one.
  void Emit(InputState& out);

 private:
  TouchTracker touches_;
  std::bitset<kKeyCount> held_, down_, up_;
  std::bitset<kMouseButtonCount> mouseHeld_, mouseDown_, mouseUp_;
  Vec2 mousePosition_{0.0f};
  std::map<std::string, float, std::less<>> axes_;
  Vec3 acceleration_{0.0f};
  Quat gyroAttitude_{1, 0, 0, 0};
  std::map<std::string, bool, std::less<>> virtualButtons_;
  std::vector<PointerEvent> pointerEvents_;
};

}  // namespace platform::input
