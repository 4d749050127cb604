#pragma once
// Game time. The frame's unscaled step is capped at `maximumDeltaTime`, then
// multiplied by `timeScale`; physics steps run from a fixed-step accumulator
// fed with scaled time. Inside a physics step `deltaTime()` reads the fixed
// step. Nothing here reads a wall clock: time only moves when the engine is
// stepped.
#include <cstdint>

namespace platform::core {

struct TimeState {
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;      // unscaled seconds since start
  double fixedTime = 0;         // scaled seconds of physics simulated
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int maxPhysicsStepsPerFrame = 16;
  double accumulator = 0;
  int64_t frameCount = 0;
  bool inPhysicsStep = false;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float step);
  static float timeScale();
  static void SetTimeScale(float scale);
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup() { return unscaledTime(); }
  static int64_t frameCount();
  static float maximumDeltaTime();
  static TimeState& State();
};

}  // namespace platform::core
