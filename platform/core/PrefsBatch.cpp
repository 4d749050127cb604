/*
 * Opens a batch on the current engine's store when constructed and closes it once, through
 * Commit() or else the destructor.
 */
#include "platform/core/PrefsBatch.h"

#include "platform/core/Engine.h"
#include "platform/core/PrefsStore.h"

namespace platform::core {

PrefsBatch::PrefsBatch() : store_(Engine::Current().prefs()) {
  store_.BeginBatch();
}

PrefsBatch::~PrefsBatch() {
  Commit();
}

bool PrefsBatch::Commit() {
  if (open_) {
    open_ = false;
    result_ = store_.EndBatch();
  }
  return result_;
}

}  // namespace platform::core
