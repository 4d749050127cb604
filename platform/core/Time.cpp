/*
 * Static access to the current engine's time state, looked up anew on each call.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform::core {

TimeState& Time::State() { return Engine::Current().time(); }
float Time::deltaTime() {
  auto& s = State();
  return s.inPhysicsStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
// The floor keeps the step positive, since a zero step would never drain the physics accumulator;
// 0 becomes 0.0001.
void Time::SetFixedDeltaTime(float step) { State().fixedDeltaTime = std::max(step, 1e-4f); }
float Time::timeScale() { return State().timeScale; }
// A negative scale becomes 0, so game time can stop but not run backwards.
void Time::SetTimeScale(float scale) { State().timeScale = std::max(scale, 0.0f); }
double Time::time() { return State().time; }
double Time::unscaledTime() { return State().unscaledTime; }
int64_t Time::frameCount() { return State().frameCount; }
float Time::maximumDeltaTime() { return State().maximumDeltaTime; }

}  // namespace platform::core
