// Scheduled calls by method name and step routines.
#include <algorithm>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform::core {
namespace {
constexpr double kTimeEpsilon = 1e-7;
constexpr int kMaxCatchUpCalls = 1000;
}  // namespace

// An unknown method is logged and nothing is scheduled. A negative delay counts as zero, and a
// period of zero or less means a single call.
void Engine::ScheduleCall(Component& c, std::string_view method, double delay, double period) {
  if (!c.type().FindMethod(method)) {
    Log::Line(c.typeName() + " has no method named " + std::string(method));
    return;
  }
  if (c.IsDestroyed()) return;
  uint64_t id = nextCallId_++;
  double due = time_.time + std::max(delay, 0.0);
  // calls_ decides whether a call still exists, the heap finds the next due time, and the
  // component's id list makes cancelling quick.
  calls_.emplace(id, ScheduledCall{&c, std::string(method), due, period});
  callHeap_.emplace(due, id);
  callsByComponent_[&c].push_back(id);
}

bool Engine::IsScheduled(const Component& c, std::string_view method) const {
  auto it = callsByComponent_.find(&c);
  if (it == callsByComponent_.end()) return false;
  for (uint64_t id : it->second)
    if (auto call = calls_.find(id); call != calls_.end() && call->second.method == method) return true;
  return false;
}

// Looks only at the id list, so whatever ends a call must also take its id out of that list.
bool Engine::IsScheduled(const Component& c) const {
  auto it = callsByComponent_.find(&c);
  return it != callsByComponent_.end() && !it->second.empty();
}

// The heap entry stays behind. RunScheduledCalls drops it when its id is no longer in calls_, and
// ids are not reused, so it cannot match a newer call.
void Engine::CancelCalls(const Component& c, std::string_view method) {
  auto it = callsByComponent_.find(&c);
  if (it == callsByComponent_.end()) return;
  std::erase_if(it->second, [&](uint64_t id) {
    auto call = calls_.find(id);
    if (call == calls_.end()) return true;
    if (call->second.method != method) return false;
    calls_.erase(call);
    return true;
  });
}

void Engine::CancelCalls(const Component& c) {
  auto it = callsByComponent_.find(&c);
  if (it == callsByComponent_.end()) return;
  for (uint64_t id : it->second) calls_.erase(id);
  it->second.clear();
}

void Engine::RunScheduledCalls() {
  const double now = time_.time + kTimeEpsilon;
  const uint64_t firstNew = nextCallId_;  // calls made during this pass wait for the next frame
  // New calls that are already due are set aside until the loop ends; pushed back at once, they
  // would be popped again and again.
  std::vector<std::pair<double, uint64_t>> later;
  std::unordered_map<uint64_t, int> repeats;
  while (!callHeap_.empty() && callHeap_.top().first <= now) {
    auto [due, id] = callHeap_.top();
    callHeap_.pop();
    auto it = calls_.find(id);
    if (it == calls_.end() || it->second.due != due) continue;  // cancelled
    if (id >= firstNew) {
      later.emplace_back(due, id);
      continue;
    }
    ScheduledCall& call = it->second;
    Component* c = call.component;
    // Copied because a single call is erased before its method runs, and the method may cancel a
    // repeating one.
    std::string method = call.method;
    if (call.period > 0) {
      // The next time is counted from the due time, not from now, so repeats do not drift. With a
      // period of 0.5, a call due at 1.0 and a clock at 2.1, it runs for 1.0, 1.5 and 2.0 and is
      // next due at 2.5. After 1000 catch-up rounds in one pass, the next time is counted from now
      // and the backlog is dropped.
      call.due += call.period;
      if (call.due <= now && ++repeats[id] >= kMaxCatchUpCalls) call.due = time_.time + call.period;
      callHeap_.emplace(call.due, id);
    } else {
      calls_.erase(it);
      if (auto list = callsByComponent_.find(c); list != callsByComponent_.end()) std::erase(list->second, id);
    }
    if (!c->IsDestroyed()) c->CallMethod(method);
  }
  for (auto& e : later) callHeap_.push(e);
}

// Takes over the coroutine and runs it to its first wait before returning. An id of 0 means it did
// not start; a refused coroutine is destroyed here because no entry owns it.
RoutineId Engine::StartRoutine(Component& c, Routine routine) {
  auto handle = routine.Release();
  if (!handle) return 0;
  if (c.IsDestroyed() || !c.gameObject().activeInHierarchy()) {
    Log::Line("A routine of " + c.typeName() + " cannot start: its object is inactive");
    handle.destroy();
    return 0;
  }
  RoutineId id = nextRoutineId_++;
  routines_.push_back(std::make_unique<RoutineEntry>(RoutineEntry{id, &c, handle}));
  // The entry's own address stays valid if the routine starts others and routines_ reallocates.
  RoutineEntry* entry = routines_.back().get();
  ResumeRoutine(*entry);
  return id;
}

// A coroutine must not be destroyed while it is executing. A routine that stops itself is
// therefore only marked, and its handle is destroyed here once resume returns.
void Engine::ResumeRoutine(RoutineEntry& r) {
  r.running = true;
  r.handle.resume();
  r.running = false;
  if (r.stopped || r.handle.done()) {
    r.handle.destroy();
    r.handle = {};
    r.stopped = true;
    routinesDirty_ = true;
  }
}

// A wait never ends in the frame it began, even one of zero seconds: with fromFrame 10, the
// earliest resume is in frame 11.
bool Engine::RoutineReady(const RoutineEntry& r) const {
  const RoutineWait& w = r.handle.promise().wait;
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

void Engine::RunRoutines() {
  size_t n = routines_.size();  // routines started in this pass already ran to their first wait
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* r = routines_[i].get();
    if (!r->handle || r->stopped) continue;
    if (RoutineReady(*r)) ResumeRoutine(*r);
  }
  // Entries are erased only after the loop, so the indices above stay valid while routines stop
  // one another.
  if (routinesDirty_) {
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) { return !r->handle; });
    routinesDirty_ = false;
  }
}

void Engine::StopRoutine(const Component& c, RoutineId id) {
  for (auto& r : routines_) {
    if (r->id != id || r->component != &c || !r->handle) continue;
    r->stopped = true;
    if (!r->running) {
      r->handle.destroy();
      r->handle = {};
    }
    routinesDirty_ = true;
  }
}

void Engine::StopRoutines(const Component& c) {
  for (auto& r : routines_) {
    if (r->component != &c || !r->handle) continue;
    r->stopped = true;
    if (!r->running) {
      r->handle.destroy();
      r->handle = {};
    }
    routinesDirty_ = true;
  }
}

// StopRoutines clears handles but erases no entries, so this loop can go on, and the component's
// other stopped entries fail the handle test.
void Engine::StopRoutinesOf(const GameObject& o) {
  for (auto& r : routines_)
    if (r->handle && &r->component->gameObject() == &o) StopRoutines(*r->component);
}

}  // namespace platform::core
