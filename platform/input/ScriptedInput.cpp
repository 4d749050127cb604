/*
 * Emits the state first and releases tapped keys and pad buttons afterwards, so a tap is seen as
 * held by one Poll and as released by the next.
 */
#include "platform/input/ScriptedInput.h"

namespace platform::input {

void ScriptedInput::TapKey(KeyCode key) {
  KeyDown(key);
  releaseNext_.push_back(key);
}

void ScriptedInput::TapPadButton(PadButton button) {
  PadButtonDown(button);
  releasePadNext_.push_back(button);
}

void ScriptedInput::Poll(float, const core::DeviceState&, InputState& out) {
  Emit(out);
  for (KeyCode k : releaseNext_) KeyUp(k);
  releaseNext_.clear();
  for (PadButton b : releasePadNext_) PadButtonUp(b);
  releasePadNext_.clear();
}

}  // namespace platform::input
