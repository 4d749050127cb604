#pragma once
// The vehicle's engine, on an object below the vehicle root: a drive force
// from a simple torque curve through a single ratio or a set of gears, a top
// speed, and the boost (nitro). The boost is on (`boosting()`) while the
// vehicle's boost button is held, the motor can boost and boost remains; it
// pushes with `boostForce` along the vehicle's forward axis, raises the top
// speed by `boostTopSpeedFactor`, drains `boostRemaining` by one per second
// and refills it at `boostRecharge` per second when off.
//
// Hooks: none; its VehicleBody asks it for the drive force and steps the
// boost every physics step.
#include "platform/core/Component.h"

#include <vector>

namespace platform::vehicle {

class EngineMotor : public core::Component {
 public:
  static void Describe(core::TypeBuilder<EngineMotor>& t) { t.Name("EngineMotor"); }

  // ---- settings ----
  float maxForce = 14500.0f;     // newtons at the wheels in the first gear at peak torque
  float topSpeed = 42.0f;        // m/s forward
  float reverseForce = 6000.0f;  // newtons backwards
  float reverseSpeed = 10.0f;    // m/s backwards
  // Ratios relative to the first gear (1 = first gear's force); empty: a single ratio.
  std::vector<float> gears{1.0f, 0.86f, 0.74f, 0.64f, 0.56f};
  float idleRpm = 900.0f;
  float maxRpm = 6500.0f;
  bool canBoost = false;
  float boostForce = 9000.0f;        // newtons along the vehicle's forward axis
  float boostTopSpeedFactor = 1.3f;  // top speed multiplier while boosting
  float boostCapacity = 4.0f;        // seconds of boost when full
  float boostRecharge = 0.25f;       // seconds of boost regained per second
  float boostRemaining = 4.0f;

  // ---- read-outs ----
  bool boosting() const { return boosting_; }
  int gear() const { return gear_; }  // 0-based; -1 reversing
  float rpm() const { return rpm_; }

  // Drive force in newtons for a throttle of -1..1 at `forwardSpeed` m/s
  // (negative throttle drives backwards); updates gear and rpm.
  float DriveForce(float throttle, float forwardSpeed);
  // Advances the boost by `dt` with the boost button `held`.
  void StepBoost(bool held, float dt);

 private:
  bool boosting_ = false;
  int gear_ = 0;
  float rpm_ = 900.0f;
};

}  // namespace platform::vehicle
