#pragma once
// A source of input frames (the SDL devices, a script). The InputSystem
// polls its back end once at the start of every frame.
#include "platform/input/InputState.h"

namespace platform::core {
struct DeviceState;
}

namespace platform::input {

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Fills `out` with this frame's state. `out` still holds the previous
  // frame's (so its storage is reused): every field but gyroEnabled is to be
  // written. `unscaledDeltaTime` is the frame's real step (for smoothing);
  // `device` gives the screen size in pixels.
  virtual void Poll(float unscaledDeltaTime, const core::DeviceState& device, InputState& out) = 0;
};

}  // namespace platform::input
