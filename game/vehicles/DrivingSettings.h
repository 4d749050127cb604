#pragma once
// The player's driving comfort settings, kept in the preferences store:
// steering by tilting the phone or by the on-screen buttons, the tilt's
// sensitivity and neutral zone, the rest angle the player calibrated (the
// tilt read while holding the phone as they like), and auto-accelerate (the
// car drives forward unless the brake is held). A damaged stored value falls
// back to its default with one log line.
#include "platform/core/Math.h"

namespace game::vehicles {

struct DrivingSettings {
  static constexpr float kMinSensitivity = 0.25f;
  static constexpr float kMaxSensitivity = 3.0f;
  static constexpr float kMaxNeutralZone = 0.5f;  // g

  bool tiltSteering = true;
  float tiltSensitivity = 1.0f;
  float tiltNeutralZone = 0.0f;   // g of sideways tilt that steers nothing
  platform::Vec2 rest{0.0f};      // the calibrated tilt: x sideways, y forwards (g)
  bool autoAccelerate = false;

  static DrivingSettings Stored();
  // The cars steer by tilt: chosen, and the device can tilt. Otherwise the
  // on-screen steer buttons show and steer.
  bool SteersByTilt() const;
  // Stores every value and commits at once.
  void Store() const;

  // The steering a sideways tilt `x` (g) asks for: the rest angle taken off,
  // nothing inside the neutral zone, then growing from zero at its edge,
  // times the sensitivity.
  float SteerFromTilt(float x) const;
};

}  // namespace game::vehicles
