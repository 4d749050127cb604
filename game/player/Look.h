#pragma once
// The first-person look on the main camera, a child of the player's body.
// Drags on the right two thirds of the screen (the left two thirds in the
// left-handed layout, "LEFTY", read on the first frame; the desktop mouse's
// look finger anywhere, whatever the hand) turn the view: vertical drags
// tilt the camera (pitch, held to -70..70 degrees, negative looks up),
// horizontal drags turn the body (yaw, kept within a turn or two of zero by
// taking whole turns off it and its smoothed value together). Both follow their targets
// through two smoothing stages: the smoothed angle follows the target
// (factor frame time x 30), the rotation follows the smoothed angle
// (normalised blend, factor frame time x 20). The shooter's recoil is taken
// off the pitch after the clamp, so a kick may pass -70 for one frame.
// The pad's right stick (past the dead zone) turns the view at
// `padLookSpeed` degrees per second at full push, scaled like touches while
// aiming (sensitivity / its first-frame value), with its own invert choice;
// not while the interface has the pad. Speed and invert are the stored pad
// settings, read on the first frame.
// Whatever the input, the angles stay finite: a touch's travel counts up to
// kMaxDragPixels a frame and turns the view at most kMaxTurnPerFrame; values
// no device reports (NaN, infinity) turn nothing.
//
// Hooks: OnFirstFrame (the body's yaw and the player's sensitivity setting),
// OnAfterFrame (LookAround). Execution order -50, so that every component
// reading the sensitivity on its own first frame (the effects manager's slow
// motion) sees the player's setting. Expects to sit under the body; without a
// parent only the camera tilts.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

namespace game::player {

class Look : public platform::core::Component {
 public:
  static constexpr int kExecutionOrder = -50;
  static constexpr float kPitchLimit = 70.0f;
  static constexpr float kAngleFollow = 30.0f;     // smoothed angle, per second
  static constexpr float kRotationFollow = 20.0f;  // rotation, per second
  // A finger flicked across a phone, or a fast mouse, in one long frame.
  static constexpr float kMaxDragPixels = 10000.0f;
  static constexpr float kMaxTurnPerFrame = 720.0f;  // degrees
  static void Describe(platform::core::TypeBuilder<Look>& t);

  // Degrees per pixel of drag per second of frame time.
  float sensitivity = 10.0f;
  // A drag up looks down (the stored "INVY" choice, read on the first frame).
  bool invertY = false;
  // The joystick is on the right: drags on the left two thirds look.
  bool leftHanded = false;
  // Degrees per second of the right stick at full push, and its own invert.
  float padLookSpeed = 150.0f;
  bool padInvertY = false;

  void OnFirstFrame() override;
  void OnAfterFrame() override { LookAround(); }

  // Target body yaw (a player leaving a car faces the car's heading).
  // A non-finite value is ignored.
  void SetYaw(float v);
  // Degrees taken off the pitch at the next after-frame step (held to the
  // pitch limit; a non-finite kick is none).
  void SetRecoil(float r);
  void ResetSensitivity() { sensitivity = iniSensitivity; }
  // The camera's world rotation from the device's gyroscope attitude.
  void GyroLook();

  void LookAround();
  void PadLook(float t);
  void ApplyCamRotation();
  void ApplyBodyRotation();
  // Takes whole turns off the target and smoothed yaw alike.
  void WrapYaw();

  float pitchTarget() const { return pitch; }
  float yawTarget() const { return yaw; }
  float smoothedPitch() const { return fPitch; }
  float smoothedYaw() const { return fYaw; }
  float recoilNow() const { return recoil; }
  float startSensitivity() const { return iniSensitivity; }

 private:
  float pitch = 0.0f;
  float yaw = 0.0f;
  float iniSensitivity = 10.0f;
  float recoil = 0.0f;
  float fPitch = 0.0f;
  float fYaw = 0.0f;
};

}  // namespace game::player
