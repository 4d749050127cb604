#pragma once
// One action's writes as one commit. While a batch is open on the current
// engine's store, Prefs::Save() only defers (and answers true); Commit()
// then commits every pending write in one transaction. A batch opened inside
// another joins it: only the outermost commits. A batch left without
// Commit() commits when it ends. Keep it on the stack of the action.
namespace platform::core {

class PrefsStore;

class PrefsBatch {
 public:
  PrefsBatch();
  ~PrefsBatch();
  PrefsBatch(const PrefsBatch&) = delete;
  PrefsBatch& operator=(const PrefsBatch&) = delete;

  // Closes the batch; true when the writes are durable (or were none) or,
  // inside an outer batch, deferred to it. A second call answers the first
  // call's result.
  bool Commit();

 private:
  PrefsStore& store_;
  bool open_ = true;
  bool result_ = true;
};

}  // namespace platform::core
