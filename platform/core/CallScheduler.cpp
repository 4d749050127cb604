#include "platform/core/CallScheduler.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"

namespace platform::core {
namespace {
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
  uint64_t id = nextId_++;
  double due = time_.time + std::max(delay, 0.0);
  calls_.emplace(id, Call{&c, std::string(method), invoker, due, period});
  heap_.emplace(due, id);
  byComponent_[&c].push_back(id);
}

bool CallScheduler::IsScheduled(const Component& c, std::string_view method) const {
  auto it = byComponent_.find(&c);
  if (it == byComponent_.end()) return false;
  for (uint64_t id : it->second)
    if (auto call = calls_.find(id); call != calls_.end() && call->second.method == method) return true;
  return false;
}

bool CallScheduler::IsScheduled(const Component& c) const {
  auto it = byComponent_.find(&c);
  return it != byComponent_.end() && !it->second.empty();
}

void CallScheduler::Cancel(const Component& c, std::string_view method) {
  auto it = byComponent_.find(&c);
  if (it == byComponent_.end()) return;
  std::erase_if(it->second, [&](uint64_t id) {
    auto call = calls_.find(id);
    if (call == calls_.end()) return true;
    if (call->second.method != method) return false;
    calls_.erase(call);
    return true;
  });
}

void CallScheduler::Cancel(const Component& c) {
  auto it = byComponent_.find(&c);
  if (it == byComponent_.end()) return;
  for (uint64_t id : it->second) calls_.erase(id);
  it->second.clear();
}

void CallScheduler::Forget(const Component& c) {
  Cancel(c);
  byComponent_.erase(&c);
}

void CallScheduler::RunDue() {
  const double now = time_.time + kTimeEpsilon;
  const uint64_t firstNew = nextId_;  // calls made during this pass wait for the next frame
  std::vector<std::pair<double, uint64_t>> later;
  std::unordered_map<uint64_t, int> repeats;
  while (!heap_.empty() && heap_.top().first <= now) {
    auto [due, id] = heap_.top();
    heap_.pop();
    auto it = calls_.find(id);
    if (it == calls_.end() || it->second.due != due) continue;  // cancelled
    if (id >= firstNew) {
      later.emplace_back(due, id);
      continue;
    }
    Call& call = it->second;
    Component* c = call.component;
    const ComponentType::Invoker* invoker = call.invoker;
    if (call.period > 0) {
      call.due += call.period;
      if (call.due <= now && ++repeats[id] >= kMaxCatchUpCalls) call.due = time_.time + call.period;
      heap_.emplace(call.due, id);
    } else {
      calls_.erase(it);
      if (auto list = byComponent_.find(c); list != byComponent_.end()) std::erase(list->second, id);
    }
    if (!c->IsDestroyed()) (*invoker)(*c, MethodArg{});
  }
  for (auto& e : later) heap_.push(e);
}

}  // namespace platform::core
