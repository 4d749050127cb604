#pragma once
// What a vehicle is asked to do for one physics step, as one value: the
// pedals, the handbrake, the steering, the air-control stick and the boost
// button. A vehicle's one current controller (the player's driving input, the
// self-driving code, a test driver) writes a whole value per step through
// VehicleBody::Write; the vehicle reads it once at the start of its step.
//
// Ranges: throttle -1..1 (negative drives backwards), brake 0..1 (at a
// standstill it reverses), handbrake 0..1 (locks and loosens the handbraked
// wheels), steer -1..1 (+ right), yaw and pitch -1..1 (air control: positive
// yaw turns right, positive pitch lifts the nose), boost held or not.
// `Clamped()` holds each number in its range and turns a non-finite one
// into 0; the vehicle stores only clamped values.
namespace platform::vehicle {

struct VehicleControls {
  float throttle = 0.0f;
  float brake = 0.0f;
  float handbrake = 0.0f;
  float steer = 0.0f;
  float yaw = 0.0f;
  float pitch = 0.0f;
  bool boost = false;

  // Every number in its range (non-finite numbers become 0).
  VehicleControls Clamped() const;
  // These controls with nobody at the wheel: pedals, stick and boost
  // released, the handbrake on; the steering stays where it was left.
  VehicleControls Parked() const;

  bool operator==(const VehicleControls&) const = default;
};

}  // namespace platform::vehicle
