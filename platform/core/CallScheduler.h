#pragma once
// Calls of a component's methods by name at a time of game time (`Invoke`,
// `InvokeRepeating`). A name the class did not register is refused with a log
// line. Due calls run by due time, then by order of scheduling; a call
// scheduled while the due calls run waits for the next pass; a repeating call
// catches up after a long frame (at most 1,000 times in one pass). Calls keep
// going while the object is inactive and end with the component (`Forget`).
#include "platform/core/Component.h"
#include "platform/core/Time.h"

#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::core {

class CallScheduler {
 public:
  explicit CallScheduler(const TimeState& time) : time_(time) {}

  // `period` <= 0: once.
  void Schedule(Component& c, std::string_view method, double delay, double period);
  bool IsScheduled(const Component& c, std::string_view method) const;
  bool IsScheduled(const Component& c) const;
  void Cancel(const Component& c, std::string_view method);
  void Cancel(const Component& c);
  // Cancels every call of a component that is going away.
  void Forget(const Component& c);

  // Runs the calls that are due at the current game time.
  void RunDue();

 private:
  struct Call {
    Component* component;  // valid while the entry exists (removed on destroy)
    std::string method;
    // The registered method, found once when the call is scheduled (a type's
    // methods are fixed when the type is described).
    const ComponentType::Invoker* invoker;
    double due;
    double period;  // <= 0: once
  };

  const TimeState& time_;
  // a min-heap on (due, id) with lazy removal
  std::unordered_map<uint64_t, Call> calls_;
  std::priority_queue<std::pair<double, uint64_t>, std::vector<std::pair<double, uint64_t>>, std::greater<>> heap_;
  std::unordered_map<const Component*, std::vector<uint64_t>> byComponent_;
  uint64_t nextId_ = 1;
};

}  // namespace platform::core
