/*
 * Turns each awaited wait into a record in the coroutine's promise and suspends. RoutineRunner
 * reads that record to decide when to resume.
 */
#include "platform/core/Routine.h"

#include "platform/core/Engine.h"

namespace platform::core {

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  auto& t = Engine::Current().time();
  // The end time is fixed here: a 2 second wait begun at 10.5 ends at 12.5.
  wait = {RoutineWait::Kind::GameSeconds, w.seconds, t.time + w.seconds, t.frameCount};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
  auto& t = Engine::Current().time();
  wait = {RoutineWait::Kind::RealSeconds, w.seconds, t.unscaledTime + w.seconds, t.frameCount};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  auto& t = Engine::Current().time();
  wait = {RoutineWait::Kind::NextFrame, 0.0, 0.0, t.frameCount};
  return {};
}

}  // namespace platform::core
