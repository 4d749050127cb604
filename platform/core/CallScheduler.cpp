/*
 * Runs component methods by name after a delay, once or repeatedly, taking them from a heap by due
 * time. Each call sits in a reusable slot that the heap and the per-component lists refer to by
 * slot and id. Cancelling frees the slot and leaves the heap alone; RunDue discards stale entries
 * as they surface.
 */
#include "platform/core/CallScheduler.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/FreeSlots.h"
#include "platform/core/Log.h"

namespace platform::core {
namespace {
// Lets a call run this frame when rounding puts its due time a hair after the current time.
constexpr double kTimeEpsilon = 1e-7;
constexpr int kMaxCatchUpCalls = 1000;
}  // namespace

void CallScheduler::Schedule(Component& c, std::string_view method, double delay, double period) {
  const ComponentType::Invoker* invoker = c.type().FindMethod(method);
  if (!invoker) {
    Log::Line(c.typeName() + " has no method named " + std::string(method));
    return;
  }
  if (c.IsDestroyed()) return;
  const uint32_t slot = TakeSlot(slots_, freeSlots_);
  const uint64_t id = nextId_++;
  const double due = time_.time + std::max(delay, 0.0);
  slots_[slot] = Call{id, &c, invoker, due, period, 0, 0};
  heap_.push(Due{due, id, slot});
  byComponent_[&c].push_back(Owned{slot, id});
}

void CallScheduler::Release(uint32_t slot) {
  // Resetting the slot is what makes heap entries that still point to it stale.
  slots_[slot] = Call{};
  freeSlots_.push_back(slot);
}

bool CallScheduler::IsScheduled(const Component& c, std::string_view method) const {
  auto it = byComponent_.find(&c);
  if (it == byComponent_.end()) return false;
  const ComponentType::Invoker* invoker = c.type().FindMethod(method);
  if (!invoker) return false;  // never scheduled: unknown names are refused
  for (const Owned& o : it->second)
    if (Live(o) && slots_[o.slot].invoker == invoker) return true;
  return false;
}

bool CallScheduler::IsScheduled(const Component& c) const {
  auto it = byComponent_.find(&c);
  return it != byComponent_.end() && !it->second.empty();
}

void CallScheduler::Cancel(const Component& c, std::string_view method) {
  auto it = byComponent_.find(&c);
  if (it == byComponent_.end()) return;
  const ComponentType::Invoker* invoker = c.type().FindMethod(method);
  // An unknown name gives a null invoker, which matches no live call; dead entries are swept out
  // on the way.
  std::erase_if(it->second, [&](const Owned& o) {
    if (!Live(o)) return true;
    if (slots_[o.slot].invoker != invoker) return false;
    Release(o.slot);
    return true;
  });
}

void CallScheduler::Cancel(const Component& c) {
  auto it = byComponent_.find(&c);
  if (it == byComponent_.end()) return;
  for (const Owned& o : it->second)
    if (Live(o)) Release(o.slot);
  it->second.clear();
}

void CallScheduler::Forget(const Component& c) {
  Cancel(c);
  // The map is keyed by address, which a later component could reuse.
  byComponent_.erase(&c);
}

void CallScheduler::RunDue() {
  const double now = time_.time + kTimeEpsilon;
  const uint64_t firstNew = nextId_;  // calls made during this pass wait for the next frame
  const uint64_t pass = ++passes_;
  later_.clear();
  while (!heap_.empty() && heap_.top().due <= now) {
    const Due top = heap_.top();
    heap_.pop();
    Call& call = slots_[top.slot];
    if (call.id != top.id || call.due != top.due) continue;  // cancelled or moved on
    if (top.id >= firstNew) {
      // Pushed back at once, this entry would still be due and the loop would pop it again without
      // end.
      later_.push_back(top);
      continue;
    }
    // Copied out because the method may schedule calls, which can grow or reuse slots_ under the
    // `call` reference.
    Component* c = call.component;
    const ComponentType::Invoker* invoker = call.invoker;
    if (call.period > 0) {
      call.due += call.period;
      if (call.pass != pass) {
        call.pass = pass;
        call.catchUps = 0;
      }
      // A late repeating call catches up one period at a time: with period 0.1 and due time 0.1, a
      // pass at 0.35 runs it three times and leaves 0.4. At the limit, the remaining missed
      // periods are dropped.
      if (call.due <= now && ++call.catchUps >= kMaxCatchUpCalls) call.due = time_.time + call.period;
      // Queued before the method runs, so the method can cancel its own repeats.
      heap_.push(Due{call.due, top.id, top.slot});
    } else {
      if (auto list = byComponent_.find(c); list != byComponent_.end())
        std::erase_if(list->second, [&](const Owned& o) { return o.id == top.id; });
      // Released before the method runs, so a one-time call no longer counts as scheduled inside
      // its own method.
      Release(top.slot);
    }
    if (!c->IsDestroyed()) (*invoker)(*c, MethodArg{});
  }
  for (const Due& e : later_) heap_.push(e);
}

}  // namespace platform::core
