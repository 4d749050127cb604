#pragma once
// The back end tests and bots play with: press, drag and release fingers,
// tilt, turn the gyroscope, hold and release keys, buttons and axes; what is
// set before a frame is what that frame reads. Fingers raise pointer events
// for the interface as real ones do.
//
//   auto& in = engine.System<InputSystem>().UseScripted();
//   in.TouchDown(0, {900, 400});  engine.Step(dt);   // Began
//   in.TouchMove(0, {920, 400});  engine.Step(dt);   // Moved, delta (20, 0)
//   in.TouchUp(0);                engine.Step(dt);   // Ended
//   in.PadConnect(); in.SetPadAxis(PadAxis::LeftY, 1);  // a pad pushed forward
#include "platform/input/InputBackend.h"
#include "platform/input/InputCollector.h"

namespace platform::input {

class ScriptedInput : public InputBackend, public InputCollector {
 public:
  void Poll(float unscaledDeltaTime, const core::DeviceState& device, InputState& out) override;

  // Conveniences for one-frame actions.
  void TouchDrag(int fingerId, const Vec2& delta) { TouchMove(fingerId, TouchPosition(fingerId) + delta); }
  // Down now; up when the frame after the next is polled.
  void TapKey(KeyCode key);
  // The scripted game controller: PadConnect / PadDisconnect (hot-plug),
  // PadButtonDown / Up and SetPadAxis come from InputCollector; a tap is
  // down now and up when the frame after the next is polled.
  void TapPadButton(PadButton button);

 private:
  std::vector<KeyCode> releaseNext_;
  std::vector<PadButton> releasePadNext_;
};

}  // namespace platform::input
