#pragma once
// Calls of a component's methods by name at a time of game time (`Invoke`,
// `InvokeRepeating`). A name the class did not register is refused with a log
// line. Due calls run by due time, then by order of scheduling; a call
// scheduled while the due calls run waits for the next pass; a repeating call
// catches up after a long frame (at most 1,000 times in one pass). Calls keep
// going while the object is inactive and end with the component (`Forget`).
// The calls live in slots that are reused, so scheduling and running calls
// take no memory once the scheduler has held as many at once before.
#include "platform/core/Component.h"
#include "platform/core/Time.h"

#include <cstdint>
#include <functional>
#include <queue>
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
    uint64_t id = 0;                 // 0: a free slot
    Component* component = nullptr;  // valid while the call exists (removed on destroy)
    // The registered method, found once when the call is scheduled (a type's
    // methods are fixed when the type is described, one invoker per name).
    const ComponentType::Invoker* invoker = nullptr;
    double due = 0;
    double period = 0;  // <= 0: once
    uint64_t pass = 0;  // the pass its catch-up count belongs to
    int catchUps = 0;
  };
  // A heap entry: ordered by due time, then by id (the order of scheduling).
  struct Due {
    double due;
    uint64_t id;
    uint32_t slot;
    bool operator>(const Due& o) const { return due != o.due ? due > o.due : id > o.id; }
  };
  // A component's call: its slot, and the id it had (a slot may be reused).
  struct Owned {
    uint32_t slot;
    uint64_t id;
  };

  bool Live(const Owned& o) const { return slots_[o.slot].id == o.id; }
  void Release(uint32_t slot);

  const TimeState& time_;
  std::vector<Call> slots_;
  std::vector<uint32_t> freeSlots_;
  // a min-heap on (due, id) with lazy removal
  std::priority_queue<Due, std::vector<Due>, std::greater<>> heap_;
  std::unordered_map<const Component*, std::vector<Owned>> byComponent_;
  std::vector<Due> later_;  // calls made during a pass, kept for the next
  uint64_t nextId_ = 1;
  uint64_t passes_ = 0;
};

}  // namespace platform::core
