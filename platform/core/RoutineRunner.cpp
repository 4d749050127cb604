/*
 * Owns the coroutine frames of started routines and polls their waits in start order. A finished
 * or stopped routine loses its frame and handle first, while its entry stays listed until RunReady
 * sweeps it, so a routine may start or stop others during the pass.
 */
#include "platform/core/RoutineRunner.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform::core {
namespace {
// Absorbs rounding in summed frame times, so a wait does not slip by a frame.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

RoutineId RoutineRunner::Start(Component& c, Routine routine) {
  // From here the frame belongs to the runner, which must destroy it on every path.
  auto handle = routine.Release();
  if (!handle) return 0;
  if (c.IsDestroyed() || !c.gameObject().activeInHierarchy()) {
    Log::Line("A routine of " + c.typeName() + " cannot start: its object is inactive");
    handle.destroy();
    return 0;
  }
  RoutineId id = nextId_++;
  routines_.push_back(std::make_unique<Entry>(Entry{id, &c, handle}));
  // The entry's address holds even if the routine starts others and the vector reallocates.
  Entry* entry = routines_.back().get();
  Resume(*entry);
  return id;
}

void RoutineRunner::Resume(Entry& r) {
  r.running = true;
  r.handle.resume();
  r.running = false;
  // A routine that was stopped while running is destroyed here, now that it has suspended.
  if (r.stopped || r.handle.done()) {
    r.handle.destroy();
    r.handle = {};
    r.stopped = true;
    dirty_ = true;
  }
}

bool RoutineRunner::Ready(const Entry& r) const {
  const RoutineWait& w = r.handle.promise().wait;
  // Even a wait of 0 seconds lasts until a later frame.
  if (time_.frameCount <= w.fromFrame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::GameSeconds:
      return time_.time + kTimeEpsilon >= w.until;
    case RoutineWait::Kind::RealSeconds:
      return time_.unscaledTime + kTimeEpsilon >= w.until;
    default:
      return true;
  }
}

void RoutineRunner::RunReady() {
  size_t n = routines_.size();  // routines started in this pass already ran to their first wait
  for (size_t i = 0; i < n; ++i) {
    Entry* r = routines_[i].get();
    if (!r->handle || r->stopped) continue;
    if (Ready(*r)) Resume(*r);
  }
  if (dirty_) {
    std::erase_if(routines_, [](const std::unique_ptr<Entry>& r) { return !r->handle; });
    dirty_ = false;
  }
}

void RoutineRunner::Stop(const Component& c, RoutineId id) {
  for (auto& r : routines_) {
    // Ids start at 1, so 0 matches nothing.
    if (r->id != id || r->component != &c || !r->handle) continue;
    r->stopped = true;
    // Destroying a running coroutine is undefined, so one that stops itself is only marked and
    // Resume frees it.
    if (!r->running) {
      r->handle.destroy();
      r->handle = {};
    }
    dirty_ = true;
  }
}

void RoutineRunner::StopAll(const Component& c) {
  for (auto& r : routines_) {
    if (r->component != &c || !r->handle) continue;
    r->stopped = true;
    if (!r->running) {
      r->handle.destroy();
      r->handle = {};
    }
    dirty_ = true;
  }
}

void RoutineRunner::StopAllOf(const GameObject& o) {
  for (auto& r : routines_)
    if (r->handle && &r->component->gameObject() == &o) StopAll(*r->component);
}

void RoutineRunner::DestroyAll() {
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
}

}  // namespace platform::core
