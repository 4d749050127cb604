#include "platform/vehicle/EngineMotor.h"

#include <algorithm>
#include <cmath>

namespace platform::vehicle {

namespace {

// Share of peak torque over the rev range (0 idle .. 1 red line): rises to
// its peak at two thirds of the range and falls a little toward the top.
float TorqueCurve(float revs) {
  revs = std::clamp(revs, 0.0f, 1.0f);
  return 0.75f + 0.25f * std::sin(revs * 3.14159265f * 0.75f);
}

}  // namespace

float EngineMotor::DriveForce(float throttle, float forwardSpeed) {
  throttle = std::clamp(throttle, -1.0f, 1.0f);
  if (throttle < 0.0f) {
    gear_ = -1;
    float s = std::clamp(-forwardSpeed / std::max(reverseSpeed, 0.1f), 0.0f, 1.0f);
    rpm_ = idleRpm + (maxRpm - idleRpm) * s;
    return throttle * reverseForce * (1.0f - s * s);
  }
  float top = topSpeed * (boosting_ ? boostTopSpeedFactor : 1.0f);
  float s = std::clamp(forwardSpeed / std::max(top, 0.1f), 0.0f, 1.0f);
  float ratio = 1.0f;
  float revs = s;
  if (!gears.empty()) {
    int n = static_cast<int>(gears.size());
    float pos = s * static_cast<float>(n);
    gear_ = std::clamp(static_cast<int>(pos), 0, n - 1);
    revs = std::clamp(pos - static_cast<float>(gear_), 0.0f, 1.0f);
    ratio = gears[gear_];
  } else {
    gear_ = 0;
  }
  rpm_ = idleRpm + (maxRpm - idleRpm) * revs;
  // The limiter fades the force out toward the top speed.
  float limiter = 1.0f - std::pow(s, 3.0f);
  return throttle * maxForce * ratio * TorqueCurve(revs) * limiter;
}

void EngineMotor::StepBoost(bool held, float dt) {
  boosting_ = canBoost && held && boostRemaining > 0.0f;
  if (boosting_)
    boostRemaining = std::max(0.0f, boostRemaining - dt);
  else
    boostRemaining = std::min(boostCapacity, boostRemaining + boostRecharge * dt);
}

}  // namespace platform::vehicle
