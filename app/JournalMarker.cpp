/*
 * Checks for an F12 press each frame and, while a journal is open, marks it and logs the frame
 * concerned.
 */
#include "app/JournalMarker.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputJournalWriter.h"
#include "platform/input/InputSystem.h"

namespace app {

void JournalMarker::BeginFrame(float) {
  auto* input = engine_.FindSystem<platform::input::InputSystem>();
  if (input && input->state().keysDown[static_cast<size_t>(platform::input::KeyCode::F12)]) Mark();
}

void JournalMarker::Mark() {
  if (!journal_ || !journal_->isOpen()) return;
  journal_->Mark();
  // The current frame is not written yet: with 41 frames written, the mark belongs to frame 42.
  platform::core::Log::Line("Marked frame " + std::to_string(journal_->framesWritten() + 1) + " of the journal " +
                            journal_->path() + ": something odd happened here");
}

}  // namespace app
