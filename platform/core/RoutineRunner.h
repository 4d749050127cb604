#pragma once
// Step routines (`Routine` coroutines) of components: a routine runs to its
// first wait when started, is resumed once its wait (`WaitSeconds` in game
// time, `WaitRealSeconds`, `NextFrame`) is over, and is stopped by its
// component, by its object being deactivated, or by its component going away.
// A routine cannot start on an inactive or destroyed object (a log line says so).
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

#include <memory>
#include <vector>

namespace platform::core {

class GameObject;

class RoutineRunner {
 public:
  explicit RoutineRunner(const TimeState& time) : time_(time) {}

  // 0 when the routine did not start (or was empty).
  RoutineId Start(Component& c, Routine routine);
  void Stop(const Component& c, RoutineId id);
  void StopAll(const Component& c);
  // Every routine of every component of `object`.
  void StopAllOf(const GameObject& object);

  // Resumes the routines whose wait is over (those started during the pass have already run).
  void RunReady();

  // Drops every routine at once (the engine is shutting down).
  void DestroyAll();

 private:
  struct Entry {
    RoutineId id;
    Component* component;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
  };

  void Resume(Entry& r);
  bool Ready(const Entry& r) const;

  const TimeState& time_;
  std::vector<std::unique_ptr<Entry>> routines_;
  RoutineId nextId_ = 1;
  bool dirty_ = false;
};

}  // namespace platform::core
