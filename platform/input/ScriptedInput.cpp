#include "platform/input/ScriptedInput.h"

namespace platform::input {

void ScriptedInput::TapKey(KeyCode key) {
  KeyDown(key);
  releaseNext_.push_back(key);
}

void ScriptedInput::Poll(float, const core::DeviceState&, InputState& out) {
  Emit(out);
  for (KeyCode k : releaseNext_) KeyUp(k);
  releaseNext_.clear();
}

}  // namespace platform::input
