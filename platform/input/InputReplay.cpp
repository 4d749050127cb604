/*
 * Feeds journal frames to the engine in step: each state is injected before Step, whose
 * start-of-frame input pass takes it instead of polling.
 */
#include "platform/input/InputReplay.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace platform::input {

void InputReplay::Prepare(core::Engine& engine) const {
  const auto& h = reader_.header();
  if (h.screenWidth > 0 && h.screenHeight > 0) {
    engine.device().screenWidth = h.screenWidth;
    engine.device().screenHeight = h.screenHeight;
  }
}

bool InputReplay::StepFrame(core::Engine& engine) {
  InputJournalFrame frame;
  // Cleared first, so it reads false once the journal ends.
  lastMarked_ = false;
  if (!reader_.Next(frame)) return false;
  lastMarked_ = frame.marked;
  engine.System<InputSystem>().InjectNextFrame(std::move(frame.state));
  engine.Step(frame.unscaledDeltaTime);
  return true;
}

}  // namespace platform::input
